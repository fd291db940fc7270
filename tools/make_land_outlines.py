#!/usr/bin/env python3
"""Makes data/land.dat, the land outlines of the beam map.

The outlines are Natural Earth's 1:110m land (public domain, "Made with
Natural Earth"), as the npm package world-atlas carries them in TopoJSON
(land-110m.json). This script decodes the topology (quantized, delta-coded
arcs, shared between rings) into plain rings of longitude and latitude.

Usage: make_land_outlines.py [land-110m.json] [output]
Without an input, world-atlas@2.0.2 is fetched with npm into a temporary
folder. The output defaults to data/land.dat beside this script's folder.
"""
import json
import os
import subprocess
import sys
import tempfile

WORLD_ATLAS = "world-atlas@2.0.2"
HERE = os.path.dirname(os.path.abspath(__file__))

HEADER = """\
# Land outlines for the beam map of beamheading.
# Natural Earth 1:110m land, public domain (Made with Natural Earth,
# naturalearthdata.com), from the npm package {package} (land-110m.json),
# decoded by tools/make_land_outlines.py; do not edit by hand.
# Each polygon is a line "polygon", then one ring a line, its outline first,
# then its holes; a ring is "longitude,latitude" points in degrees, east and
# north positive, closed (the last point joins the first), with the land on
# the right of the ring's direction.
"""


def decode_arcs(topology):
    """Every arc as a list of (longitude, latitude)."""
    scale_x, scale_y = topology["transform"]["scale"]
    shift_x, shift_y = topology["transform"]["translate"]
    arcs = []
    for arc in topology["arcs"]:
        x = y = 0
        points = []
        for dx, dy in arc:
            x += dx
            y += dy
            points.append((x * scale_x + shift_x, y * scale_y + shift_y))
        arcs.append(points)
    return arcs


def ring_points(arcs, indices):
    """A ring from its arc indices: ~i is arc i reversed; shared ends once."""
    points = []
    for index in indices:
        arc = arcs[index] if index >= 0 else list(reversed(arcs[~index]))
        points.extend(arc if not points else arc[1:])
    if len(points) > 1 and points[0] == points[-1]:
        points.pop()
    return points


def planar_area(points):
    """Shoelace area in the longitude-latitude plane: negative when clockwise."""
    total = 0.0
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        total += x1 * y2 - x2 * y1
    return total / 2


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else None
    output = sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "..", "data", "land.dat")
    with tempfile.TemporaryDirectory() as work:
        if source is None:
            subprocess.run(["npm", "install", "--no-save", "--prefix", work, WORLD_ATLAS], check=True,
                           stdout=subprocess.DEVNULL)
            source = os.path.join(work, "node_modules", "world-atlas", "land-110m.json")
        with open(source) as f:
            topology = json.load(f)
    arcs = decode_arcs(topology)
    polygons = []
    for geometry in topology["objects"]["land"]["geometries"]:
        shapes = geometry["arcs"] if geometry["type"] == "MultiPolygon" else [geometry["arcs"]]
        for shape in shapes:
            polygons.append([ring_points(arcs, ring) for ring in shape])

    # The topology puts the land on the right of each ring (its outlines run
    # clockwise on a map with north up). Check it on the outlines that don't
    # reach round the earth, so that a change upstream can't turn the map's
    # land into sea unnoticed.
    ordinary = [p[0] for p in polygons if max(x for x, _ in p[0]) - min(x for x, _ in p[0]) < 180]
    clockwise = sum(1 for ring in ordinary if planar_area(ring) < 0)
    if clockwise != len(ordinary):
        sys.exit(f"only {clockwise} of {len(ordinary)} outlines run clockwise: the land would not be on their right")

    with open(output, "w", newline="\n") as f:
        f.write(HEADER.format(package=WORLD_ATLAS))
        for polygon in polygons:
            f.write("polygon\n")
            for ring in polygon:
                f.write(" ".join(f"{x:.3f},{y:.3f}" for x, y in ring) + "\n")
    points = sum(len(ring) for polygon in polygons for ring in polygon)
    print(f"{output}: {len(polygons)} polygons, {points} points")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The real program's map, parsed as XML and rendered by librsvg's
rsvg-convert: from a station at 40 N, 90 W the land colour in Australia and
the Sahara, the sea colour in the middle of the Pacific, the station's mark
at the centre; a missing land file draws the chart without land and says so.

Usage: render_test.py BEAMHEADING   (exit status 77 when rsvg-convert is missing)
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_image import pixel, read_png  # noqa: E402

SEA, LAND, STATION = (0xD4, 0xE6, 0xF4), (0xC2, 0xD6, 0xA4), (0xD0, 0x10, 0x10)
SIZE, CENTRE, RADIUS = 1000, 500, 440  # the default chart: a margin of 60 pixels


def chart_point(latitude, east_longitude, station=(40.0, -90.0)):
    """Where a place falls on the azimuthal equidistant chart from the station."""
    lat0, lon0 = map(math.radians, station)
    lat, lon = math.radians(latitude), math.radians(east_longitude)
    east = math.cos(lat) * math.sin(lon - lon0)
    north = math.cos(lat0) * math.sin(lat) - math.sin(lat0) * math.cos(lat) * math.cos(lon - lon0)
    along = math.sin(lat0) * math.sin(lat) + math.cos(lat0) * math.cos(lat) * math.cos(lon - lon0)
    distance, azimuth = math.atan2(math.hypot(east, north), along), math.atan2(east, north)
    r = distance / math.pi * RADIUS
    return CENTRE + r * math.sin(azimuth), CENTRE - r * math.cos(azimuth)


def near(colour, wanted, tolerance=8):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, wanted))


def main():
    program = os.path.abspath(sys.argv[1])
    renderer = shutil.which("rsvg-convert")
    if renderer is None:
        print("rsvg-convert is not installed (Debian: librsvg2-bin)")
        return 77
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "station.dat"), "w", newline="") as f:
            f.write('"W9XYZ","Jo","Bloggs","1 Main St","Springfield","IL",40,90\r\n')
        with open(os.path.join(folder, "location.dat"), "w", newline="") as f:
            f.write('"Tokyo","Japan",35.68,-139.77\r\n"Caf\xc3\xa9 & <Bar>","A \x01 B",10,10\r\n')
        environment = {k: v for k, v in os.environ.items() if k != "BEAMHEADING_LAND_FILE"}
        run = subprocess.run([program, "map", "-o", "map.svg"], cwd=folder, env=environment,
                             capture_output=True, text=True)
        check(run.returncode == 0 and run.stderr == "", f"map: status {run.returncode}, {run.stderr!r}")
        document = ElementTree.parse(os.path.join(folder, "map.svg")).getroot()
        check(document.tag == "{http://www.w3.org/2000/svg}svg" and document.get("version") == "1.1",
              f"the root element is {document.tag} version {document.get('version')}")
        check(len(document.findall(".//{http://www.w3.org/2000/svg}path")) > 100, "the land's paths are missing")

        render = subprocess.run([renderer, "map.svg", "-o", "map.png"], cwd=folder, capture_output=True, text=True)
        check(render.returncode == 0 and render.stderr == "", f"rsvg-convert: {render.returncode}, {render.stderr!r}")
        image = read_png(os.path.join(folder, "map.png"))
        check(image[0] == SIZE and image[1] == SIZE, f"the image is {image[0]} x {image[1]}")
        places = [("Australia, 25 S 134 E", chart_point(-25, 134), LAND),
                  ("the Sahara, 23 N 10 E", chart_point(23, 10), LAND),
                  ("Siberia, 62 N 100 E", chart_point(62, 100), LAND),
                  ("the middle of the Pacific, 15 N 140 W", chart_point(15, -140), SEA),
                  ("the South Atlantic, 30 S 15 W", chart_point(-30, -15), SEA),
                  ("the station, at the centre", (CENTRE, CENTRE), STATION)]
        for name, (x, y), wanted in places:
            shown = pixel(image, x, y)
            check(near(shown, wanted), f"{name} at ({x:.0f}, {y:.0f}) shows {shown}, not {wanted}")

        # The grey line: at 06:00 UTC on the June solstice the station, at
        # midnight's end, holds the night at the chart's centre; at 18:00 UTC
        # the day, and the night lies out at the rim. The sun's own point is
        # lit, its antipode dark, and the sea there darker than the sea.
        for moment, station_in_night in (("2026-06-21T06:00Z", True), ("2026-06-21T18:00Z", False)):
            run = subprocess.run([program, "map", "--at=" + moment, "-o", "sun.svg"], cwd=folder, env=environment,
                                 capture_output=True, text=True)
            check(run.returncode == 0, f"map --at={moment}: status {run.returncode}, {run.stderr!r}")
            subprocess.run([renderer, "sun.svg", "-o", "sun.png"], cwd=folder, check=True)
            image = read_png(os.path.join(folder, "sun.png"))
            hour = int(moment[11:13])
            # The subsolar point at the solstice: 23.44 N, where it is noon.
            sun_east = (12 - hour) * 15 + 0.4
            lit = pixel(image, *chart_point(28.44, sun_east + 8))  # beside the sun's mark, in full day
            dark = pixel(image, *chart_point(-23.44, sun_east - 180 if sun_east > 0 else sun_east + 180))
            check(near(lit, SEA) or near(lit, LAND), f"{moment}: beside the sun's point {lit} is shaded")
            check(sum(dark) < min(sum(SEA), sum(LAND)) - 60, f"{moment}: the sun's antipode {dark} is not dark")
            beside = pixel(image, CENTRE + 30, CENTRE + 30)  # beside the station's mark
            shaded = sum(beside) < sum(SEA) - 60 and sum(beside) < sum(LAND) - 60
            check(shaded == station_in_night, f"{moment}: the station's surroundings {beside} shaded: {shaded}")
        run = subprocess.run([program, "map", "--at=yesterday"], cwd=folder, env=environment, capture_output=True, text=True)
        check(run.returncode == 2 and "2026-12-22T18:30Z" in run.stderr, f"--at=yesterday: {run.returncode}, {run.stderr!r}")

        # Without its land file the chart is drawn all the same, and says so.
        environment["BEAMHEADING_LAND_FILE"] = os.path.join(folder, "no-such-land.dat")
        run = subprocess.run([program, "map"], cwd=folder, env=environment, capture_output=True, text=True)
        check(run.returncode == 0, f"map without land: status {run.returncode}")
        check("drawn without land" in run.stderr and "no-such-land.dat" in run.stderr,
              f"map without land says {run.stderr!r}")
        check('class="land"' not in run.stdout and 'class="rim"' in run.stdout, "map without land draws land")

    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The map's words as a real browser lays them out: each map is opened in
headless Chromium, which gives every text element's box (getBBox, in the
map's DejaVu Sans), and the boxes are checked against each other, the dots,
the leaders and the paths: no name over another or over a foreign dot, no
leader through a label or across another leader, no path line through a
name (a path's label, which must be shown, may lie over another path only
where the paths meet, a few lines from the station; never over its own),
and every name nearer its own dot than any other, or led to it.

The maps: the starter table from three stations, the DXCC map from three,
paths with their long paths from three, and two maps out to a radius; then
crowded tables of 2,000 to 20,000 places with six long paths, and a radius
map of 5,000 places with five, where a path's label may lie over the
crowd's dots but nowhere else it may not. A path's label more than a line
from its path has a leader to it.

Usage: label_boxes_test.py BEAMHEADING   (exit status 77 without Chromium
or DejaVu Sans)
"""
import html
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
STATION = '"W1AW","","","","","",41.71,72.73\r\n'
MAPS = {
    "starter table from FN31pr": ["map", "--from=41.71N,72.73W"],
    "starter table from Sydney": ["map", "--from=33.87S,151.21E"],
    "starter table from Tokyo": ["map", "--from=35.68N,139.69E"],
    "DXCC map": ["map", "--from=41.71N,72.73W", "--dxcc", "--cty=" + os.path.join(SOURCE, "data", "cty.dat")],
    "DXCC map from Helsinki": ["map", "--from=60.17N,24.94E", "--dxcc", "--cty=" + os.path.join(SOURCE, "data", "cty.dat")],
    "DXCC map from Reykjavik": ["map", "--from=64.15N,21.94W", "--dxcc", "--cty=" + os.path.join(SOURCE, "data", "cty.dat")],
    "DXCC map from 75 S": ["map", "--from=75S,0E", "--dxcc", "--cty=" + os.path.join(SOURCE, "data", "cty.dat")],
    "DXCC map from Vienna, 1,500 mi": ["map", "--from=48.21N,16.37E", "--dxcc", "--radius=1500mi",
                                       "--cty=" + os.path.join(SOURCE, "data", "cty.dat")],
    "starter table from Tokyo, 3,000 km": ["map", "--from=35.68N,139.69E", "--radius=3000km", "--to=Seoul",
                                           "--to=Manila", "--long-path"],
    "five paths": ["map", "--from=41.71N,72.73W", "--to=Tokyo", "--to=Sydney", "--to=London", "--to=Cape Town",
                   "--to=Buenos", "--long-path"],
    "eight paths from Perth": ["map", "--from=31.95S,115.86E", "--to=Tokyo", "--to=London", "--to=Ottawa",
                               "--to=Buenos Aires", "--to=Cairo", "--to=Mexico", "--to=Beijing", "--to=Nairobi",
                               "--long-path"],
    "eight paths from Anchorage": ["map", "--from=61.22N,149.90W", "--to=Sydney", "--to=Moscow", "--to=Lima",
                                   "--to=Cape Town", "--to=Delhi", "--to=Rio de", "--to=Berlin", "--to=Manila",
                                   "--long-path"],
}
# Crowded tables, places spread evenly over the globe (or over Europe, for
# the radius map), with the places the paths go to among them: a path's
# label goes before any name, and may lie over the crowd's dots, but never
# over another label or another path beyond where the paths meet.
SIX_PATHS = ["--to=Tokyo", "--to=Cape Town", "--to=Sydney", "--to=Lima", "--to=Moscow", "--to=Honolulu",
             "--long-path"]
TARGETS = {"Tokyo": (35.68, -139.69), "Cape Town": (-33.92, -18.42), "Sydney": (-33.87, -151.21),
           "Lima": (-12.05, 77.04), "Moscow": (55.76, -37.62), "Honolulu": (21.31, 157.86),
           "Anchorage": (61.22, 149.90)}
CROWDED = {f"{count:,} places, six long paths": (f"world-{count}.dat", count, None, ["map", "--from=41.71N,72.73W"] +
                                                    SIX_PATHS)
           for count in (2000, 5000, 10000, 20000)}
CROWDED["5,000 European places, 2,500 km, five paths"] = (
    "europe-5000.dat", 5000, (35, 70, -40, 30),
    ["map", "--from=50.11N,8.68E", "--radius=2500km", "--to=Tokyo", "--to=Sydney", "--to=Lima", "--to=Honolulu",
     "--to=Anchorage", "--long-path"])


def crowded_table(path, count, box):
    """`count` places evenly spread over the sphere (or over the box of
    south, north, west and east latitudes and longitudes, west positive, as
    the table has them), seeded, and the paths' places."""
    import random
    rng = random.Random(count)
    lines = []
    while len(lines) < count:
        latitude = math.degrees(math.asin(rng.uniform(-1, 1)))
        longitude = rng.uniform(-180, 180)
        if box and not (box[0] <= latitude <= box[1] and box[2] <= longitude <= box[3]):
            continue
        lines.append(f'"P{len(lines):05d}","Z",{latitude:.4f},{longitude:.4f}\r\n')
    for name, (latitude, longitude) in TARGETS.items():
        lines.append(f'"{name}","T",{latitude},{longitude}\r\n')
    with open(path, "w", newline="") as f:
        f.write("".join(lines))


# Where the paths meet: within this many of the labels' lines of the station,
# a path label may find no room clear of the other paths.
MEETING_LINES = 4
# What the page reports of the map: every label's box as laid out, and the
# dots, leaders and paths it must keep clear of.
SCRIPT = """
const report = {labels: [], dots: [], leaders: [], paths: []};
const station = document.querySelector('circle.station');
report.station = [+station.getAttribute('cx'), +station.getAttribute('cy')];
const line = (l) => ['x1', 'y1', 'x2', 'y2'].map((a) => +l.getAttribute(a));
for (const t of document.querySelectorAll('g.labels text')) {
  const b = t.getBBox();
  report.labels.push({text: t.textContent, kind: t.getAttribute('class') || '', left: b.x, right: b.x + b.width,
                      baseline: +t.getAttribute('y'), size: parseFloat(getComputedStyle(t).fontSize),
                      family: getComputedStyle(t).fontFamily});
}
for (const c of document.querySelectorAll('g.cities circle'))
  report.dots.push({x: +c.getAttribute('cx'), y: +c.getAttribute('cy'), r: +c.getAttribute('r'),
                    title: c.querySelector('title').textContent});
for (const l of document.querySelectorAll('g.leaders line')) report.leaders.push(line(l));
for (const l of document.querySelectorAll('g.paths line'))
  report.paths.push({line: line(l), title: l.querySelector('title').textContent});
document.getElementById('report').textContent = JSON.stringify(report);
"""
TOLERANCE = 0.5  # pixels


def browser_report(chromium, svg_file, work):
    page = os.path.join(work, "page.html")
    with open(svg_file, encoding="utf-8") as f:
        svg = f.read()
    svg = svg[svg.index("<svg"):]
    with open(page, "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE html><html><body>" + svg + '<pre id="report"></pre><script>' + SCRIPT +
                "</script></body></html>")
    flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + os.path.join(work, "profile")]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        flags.append("--no-sandbox")
    dom = subprocess.run([chromium] + flags + ["--dump-dom", "file://" + page], capture_output=True, text=True,
                         timeout=120, check=True).stdout
    found = re.search(r'<pre id="report">(.*?)</pre>', dom, re.S)
    return json.loads(html.unescape(found.group(1)))


def band(label):
    """The label's box: the browser's width, and the line from the capitals'
    height to the descenders' depth."""
    return (label["left"], label["baseline"] - 0.76 * label["size"], label["right"],
            label["baseline"] + 0.24 * label["size"])


def overlap(a, b):
    return (min(a[2], b[2]) - max(a[0], b[0]) > TOLERANCE) and (min(a[3], b[3]) - max(a[1], b[1]) > TOLERANCE)


def crosses(segment, box):
    """The segment passes through the box shrunk by the tolerance."""
    (x1, y1, x2, y2) = segment
    left, top, right, bottom = box[0] + TOLERANCE, box[1] + TOLERANCE, box[2] - TOLERANCE, box[3] - TOLERANCE
    enter, leave = 0.0, 1.0
    for towards, room in ((-(x2 - x1), x1 - left), (x2 - x1, right - x1), (-(y2 - y1), y1 - top),
                          (y2 - y1, bottom - y1)):
        if towards == 0:
            if room <= 0:
                return False
            continue
        t = room / towards
        if towards < 0:
            enter = max(enter, t)
        else:
            leave = min(leave, t)
        if enter >= leave:
            return False
    return True


def segments_cross(a, b):
    """The two segments cross each other (touching ends are not crossing)."""
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    p1, p2, q1, q2 = a[:2], a[2:], b[:2], b[2:]
    return (side(p1, p2, q1) * side(p1, p2, q2) < 0) and (side(q1, q2, p1) * side(q1, q2, p2) < 0)


def near_station(segment, box, station, reach):
    """The stretch of the segment inside the box comes within `reach` of the
    station."""
    (x1, y1, x2, y2) = segment
    steps = 200
    for i in range(steps + 1):
        t = i / steps
        x, y = x1 + (x2 - x1) * t, y1 + (y2 - y1) * t
        if box[0] <= x <= box[2] and box[1] <= y <= box[3] and math.hypot(x - station[0], y - station[1]) <= reach:
            return True
    return False


def distance(box, x, y):
    return math.hypot(max(box[0] - x, 0, x - box[2]), max(box[1] - y, 0, y - box[3]))


def led_to(box, leader_ends, size):
    return any(distance(box, x, y) <= 0.35 * size for (x, y) in leader_ends)


def segment_distance(segment, box):
    """The gap between the segment and the box, across the line: from the
    segment's point nearest the box's centre, less the box's reach that way."""
    (x1, y1, x2, y2) = segment
    if crosses(segment, box):
        return 0.0
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((cx - x1) * dx + (cy - y1) * dy) / (dx * dx + dy * dy or 1)))
    px, py = x1 + dx * t, y1 + dy * t
    length = math.hypot(cx - px, cy - py) or 1
    reach = (box[2] - box[0]) / 2 * abs(cx - px) / length + (box[3] - box[1]) / 2 * abs(cy - py) / length
    return max(0.0, length - reach)


def dot_box(dot):
    return (dot["x"] - dot["r"], dot["y"] - dot["r"], dot["x"] + dot["r"], dot["y"] + dot["r"])


def check_map(name, report, crowded=False):
    faults = []
    labels = [label for label in report["labels"]]
    boxes = [band(label) for label in labels]
    for label in labels:
        if not label["family"].startswith("DejaVu Sans") and "DejaVu Sans" not in label["family"]:
            faults.append(f"{label['text']!r} is not set in DejaVu Sans ({label['family']})")
    for i in range(len(boxes)):
        for j in range(i + 1, len(boxes)):
            if overlap(boxes[i], boxes[j]):
                faults.append(f"{labels[i]['text']!r} runs into {labels[j]['text']!r}")
    # Each name's own dot: the nearest dot of that name (a path's label is
    # the path's, and has none of its own on the chart's words).
    leader_ends = [(segment[2], segment[3]) for segment in report["leaders"]]
    for label, box in zip(labels, boxes):
        own = None
        if label["kind"] != "path-label":
            named = [d for d in report["dots"] if d["title"].startswith(label["text"] + ", ")]
            own = min(named, key=lambda d: distance(box, d["x"], d["y"]), default=None)
            if own is None:
                faults.append(f"{label['text']!r} names no dot")
                continue
        for dot in report["dots"]:
            if crowded and label["kind"] == "path-label":
                break  # over the crowd's dots: there is no room clear of them
            if dot is not own and overlap(box, dot_box(dot)):
                faults.append(f"{label['text']!r} covers the dot of {dot['title'].split(':')[0]}")
        # A path's label beside its line, or led to it.
        if label["kind"] == "path-label" and not led_to(box, leader_ends, label["size"]):
            own_lines = [path["line"] for path in report["paths"] if path["title"] == label["text"]]
            off = min((segment_distance(line, box) for line in own_lines), default=0)
            if off > label["size"]:
                faults.append(f"{label['text']!r} is {off:.0f} px from its path, with no leader")
        # A leader ends on the label's box as placed, its margin round the text.
        led = any(distance(box, x, y) <= 0.35 * label["size"] for (x, y) in leader_ends)
        if own is not None and not led:
            mine = distance(box, own["x"], own["y"])
            for dot in report["dots"]:
                # (Coordinates are written to a tenth of a pixel: nearer by more than that.)
                if dot is not own and distance(box, dot["x"], dot["y"]) < mine - TOLERANCE:
                    faults.append(f"{label['text']!r} is nearer the dot of {dot['title'].split(':')[0]} "
                                  "than its own")
                    break
    for segment in report["leaders"]:
        for label, box in zip(labels, boxes):
            if crosses(segment, box):
                faults.append(f"a leader runs through {label['text']!r}")
    leaders = report["leaders"]
    for i in range(len(leaders)):
        for j in range(i + 1, len(leaders)):
            if segments_cross(leaders[i], leaders[j]):
                faults.append(f"the leaders from {leaders[i][:2]} and {leaders[j][:2]} cross")
    # A name moves for a path; a path's label must be shown, and where the
    # paths meet may find no room clear of the others, but never lies over
    # its own.
    reach = MEETING_LINES * max((label["size"] for label in labels), default=0)
    for path in report["paths"]:
        for label, box in zip(labels, boxes):
            if not crosses(path["line"], box):
                continue
            if label["kind"] == "path-label" and path["title"] != label["text"] and near_station(
                    path["line"], box, report["station"], reach):
                continue
            whose = "its own path" if path["title"] == label["text"] else f"the path of {path['title']!r}"
            faults.append(f"{whose} runs through {label['text']!r}")
    return [f"{name}: {fault}" for fault in faults]


def main():
    program = os.path.abspath(sys.argv[1])
    chromium = shutil.which("chromium") or shutil.which("chromium-browser") or os.environ.get("CHROMIUM")
    if chromium is None:
        print("Chromium is not installed (Debian: chromium)")
        return 77
    fonts = subprocess.run(["fc-list", "DejaVu Sans"], capture_output=True, text=True).stdout
    if "DejaVuSans.ttf" not in fonts:
        print("DejaVu Sans is not installed (Debian: fonts-dejavu-core)")
        return 77
    faults, shown = [], []
    with tempfile.TemporaryDirectory(prefix="beamheading-labels-") as work:
        shutil.copy(os.path.join(SOURCE, "data", "location.dat"), os.path.join(work, "location.dat"))
        with open(os.path.join(work, "station.dat"), "w", newline="") as f:
            f.write(STATION)
        for name, arguments in MAPS.items():
            svg = os.path.join(work, "map.svg")
            subprocess.run([program] + arguments + ["-o", svg], cwd=work, check=True)
            report = browser_report(chromium, svg, work)
            shown.append(f"{name}: {len(report['labels'])} labels, {len(report['leaders'])} leaders")
            faults += check_map(name, report)
        for name, (table, count, box, arguments) in CROWDED.items():
            crowded_table(os.path.join(work, table), count, box)
            os.replace(os.path.join(work, table), os.path.join(work, "location.dat"))
            svg = os.path.join(work, "map.svg")
            subprocess.run([program] + arguments + ["-o", svg], cwd=work, check=True)
            report = browser_report(chromium, svg, work)
            paths = sum(1 for label in report["labels"] if label["kind"] == "path-label")
            shown.append(f"{name}: {len(report['labels'])} labels, {paths} of paths, {len(report['leaders'])} leaders")
            faults += check_map(name, report, crowded=True)
    print("\n".join(shown))
    if faults:
        print(f"{len(faults)} faults:")
        print("\n".join(faults[:60]))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

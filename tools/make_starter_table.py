#!/usr/bin/env python3
"""Builds a starter city table from the system's time zone database.

Each zone of tzdata's zone1970.tab has the coordinates of its principal
city; iso3166.tab names the countries. One city a line, in the program's
record format: the city's name as people write it ("New York", not
"New_York"), the country's name, latitude north positive and longitude WEST
positive (the tables' ISO 6709 coordinates have east positive, so the sign
flips), in degrees to the tables' precision (4 decimals for whole minutes,
5 for seconds). Lines end with CR LF.

Usage: make_starter_table.py [ZONEINFO_FOLDER] > data/location.dat
"""
import re
import sys

COORDINATES = re.compile(r"^([+-])(\d{2})(\d{2})(\d{2})?([+-])(\d{3})(\d{2})(\d{2})?$")


def degrees(sign, whole, minutes, seconds):
    value = int(whole) + int(minutes) / 60 + (int(seconds) / 3600 if seconds else 0)
    return -value if sign == "-" else value


def number(value, decimals):
    text = f"{value:.{decimals}f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def rows(path):
    with open(path, encoding="utf-8") as table:
        for line in table:
            if line.strip() and not line.startswith("#"):
                yield line.rstrip("\n").split("\t")


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/zoneinfo"
    countries = {code: name for code, name in rows(f"{folder}/iso3166.tab")}
    out = sys.stdout.buffer
    for fields in rows(f"{folder}/zone1970.tab"):
        codes, coordinates, zone = fields[0], fields[1], fields[2]
        match = COORDINATES.match(coordinates)
        if not match:
            sys.exit(f"zone1970.tab: coordinates {coordinates!r} of {zone} are not ISO 6709")
        lat_sign, lat_d, lat_m, lat_s, lon_sign, lon_d, lon_m, lon_s = match.groups()
        decimals = 5 if lat_s else 4
        latitude = degrees(lat_sign, lat_d, lat_m, lat_s)
        longitude_west = -degrees(lon_sign, lon_d, lon_m, lon_s)
        city = zone.rsplit("/", 1)[-1].replace("_", " ")
        country = countries[codes.split(",")[0]]
        for text in (city, country):
            if '"' in text:
                sys.exit(f"{text!r} holds a double quote, which the table can't store")
        line = f'"{city}","{country}",{number(latitude, decimals)},{number(longitude_west, decimals)}\r\n'
        out.write(line.encode("utf-8"))


if __name__ == "__main__":
    main()

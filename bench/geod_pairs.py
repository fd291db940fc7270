#!/usr/bin/env python3
"""Writes, for geod -I, one line per city of a city table: the station's and
the city's latitude and longitude, east positive (the table counts west as
positive).

Usage: geod_pairs.py TABLE STATION_LATITUDE STATION_LONGITUDE_WEST OUT
"""
import sys


def main():
    table, lat1, lon1_west, out = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4]
    with open(table, encoding="utf-8") as rows, open(out, "w") as pairs:
        for row in rows:
            fields = row.rstrip("\r\n").rsplit(",", 2)
            pairs.write(f"{lat1} {-lon1_west} {fields[1]} {-float(fields[2])}\n")


if __name__ == "__main__":
    main()

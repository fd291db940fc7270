#!/usr/bin/env python3
"""Sunrise and sunset from PyEphem (Debian's python3-ephem), an independent
implementation, for seeded places and dates: one line a case,
"year month day latitude west_longitude rise set", rise and set in minutes
from 00:00 UTC of the day: the rising before local noon and the setting
after it, each "up" or "down" when the sun does not cross the horizon on
that side of noon (the midnight sun, the polar night, and their first and
last days, when it crosses on one side only).
The sun's upper limb at 34' below the horizon, no pressure: the NOAA zenith
of 90.833 degrees for its centre."""
import math
import random
import sys

try:
    import ephem
except ImportError:
    sys.exit(77)

rng = random.Random(20261222)
for _ in range(int(sys.argv[1]) if len(sys.argv) > 1 else 300):
    year, month, day = rng.randint(2000, 2040), rng.randint(1, 12), rng.randint(1, 28)
    latitude = rng.uniform(-85, 85)
    west = rng.uniform(-180, 180)
    observer = ephem.Observer()
    observer.lat, observer.lon = str(latitude), str(-west)
    observer.pressure = 0
    observer.horizon = "-0:34"
    observer.date = ephem.Date(f"{year}/{month}/{day} 00:00")
    midnight = ephem.Date(f"{year}/{month}/{day} 00:00")
    sun = ephem.Sun()
    # The events nearest local noon of that UTC day, as the formulas give them.
    noon = ephem.Date(midnight + (0.5 - (-west) / 360.0))

    def crossing(find):
        observer.date = noon
        try:
            return f"{(find(sun) - midnight) * 1440:.3f}"
        except ephem.AlwaysUpError:
            return "up"
        except ephem.NeverUpError:
            return "down"

    rise = crossing(observer.previous_rising)
    fall = crossing(observer.next_setting)
    print(year, month, day, f"{latitude:.5f}", f"{west:.5f}", rise, fall)

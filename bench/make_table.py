#!/usr/bin/env python3
"""Writes a seeded city table of N cities in the program's record format."""
import random
import sys


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    seed = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    rng = random.Random(seed)
    syllables = ["ka", "lo", "mi", "san", "to", "ve", "ri", "na", "bur", "gen", "ham", "ton", "ville", "zü", "ão"]
    with open(path, "w", encoding="utf-8", newline="") as out:
        for _ in range(count):
            name = "".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))).capitalize()
            state = "".join(rng.choice(syllables) for _ in range(rng.randint(1, 3))).capitalize()
            latitude = round(rng.uniform(-89.9, 89.9), rng.randint(0, 4))
            longitude = round(rng.uniform(-179.9, 179.9), rng.randint(0, 4))
            out.write(f'"{name}","{state}",{latitude:g},{longitude:g}\r\n')


if __name__ == "__main__":
    main()

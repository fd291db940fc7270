#!/usr/bin/env python3
"""Makes data/cty.dat, the copy of the country file the program ships for a
machine without Debian's hamradio-files: Jim Reisert AD1C's cty.dat
(country-files.com, MIT licence, copyright Jim Reisert AD1C), taken as it is
from the Debian package hamradio-files.

Usage: make_country_file.py [hamradio-files.deb] > data/cty.dat
Without a package file, the package is fetched with apt-get download into a
temporary folder.
"""
import glob
import os
import subprocess
import sys
import tempfile

PACKAGE = "hamradio-files"
INSIDE = "usr/share/hamradio-files/cty.dat"


def main():
    with tempfile.TemporaryDirectory() as work:
        package = sys.argv[1] if len(sys.argv) > 1 else None
        if package is None:
            subprocess.run(["apt-get", "download", PACKAGE], cwd=work, check=True, stdout=subprocess.DEVNULL)
            package = glob.glob(os.path.join(work, f"{PACKAGE}_*.deb"))[0]
        subprocess.run(["dpkg-deb", "-x", package, os.path.join(work, "root")], check=True)
        with open(os.path.join(work, "root", INSIDE), "rb") as source:
            data = source.read()
        version = subprocess.run(["dpkg-deb", "-f", package, "Version"], capture_output=True, text=True,
                                 check=True).stdout.strip()
    sys.stdout.buffer.write(data)
    print(f"{data.count(b':' + bytes([10]))} entities from {PACKAGE} {version}", file=sys.stderr)


if __name__ == "__main__":
    main()

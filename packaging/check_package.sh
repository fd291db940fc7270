#!/usr/bin/env bash
# Builds the Debian package as a distributor would (a hardened Release build
# for /usr) and checks it with lintian: any error fails. Needs cmake, g++,
# dpkg-dev (dpkg-shlibdeps) and lintian. With a toolchain file (the arm64
# one, cmake/aarch64-linux-gnu.cmake), the package of that architecture.
#
#   check_package.sh [TOOLCHAIN_FILE]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-package
cross=()
if [ $# -gt 0 ]; then
    build=build-package-$(basename "$1" .cmake)
    cross=(-DCMAKE_TOOLCHAIN_FILE="$1")
fi
rm -rf "$build"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DBEAMHEADING_BENCHMARKS=OFF "${cross[@]}" > /dev/null
cmake --build "$build" -j"$(nproc)"
(cd "$build" && cpack > /dev/null)
package=$(ls "$build"/beamheading_*.deb)
echo "$package:"
dpkg-deb --contents "$package" | awk '{print "  " $6}'
# What a Debian package must carry, as lintian sees it.
lintian --fail-on error --info "$package"
echo "lintian: no errors"

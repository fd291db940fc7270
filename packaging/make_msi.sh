#!/usr/bin/env bash
# Makes the Windows installer from a Windows build (cmake/x86_64-w64-mingw32.cmake):
# wixl (Debian's wixl) builds it from beamheading.wxs; msibuild (msitools)
# then adds what wixl can't yet write, the PATH entry: an Environment row
# appending the install folder to the system's PATH on install and taking
# it away on removal, and the two standard actions that carry it out.
#
#   packaging/make_msi.sh BUILD_DIR OUTPUT.msi
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
output=$(realpath -m "$2")
version=$(sed -n 's/^project(beamheading VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cp "$source/packaging/beamheading.wxs" "$build/src/beamheading.exe" "$source/README.md" "$source/NEWS.md" "$stage/"
cp "$source/data/location.dat" "$source/data/land.dat" "$source/data/cty.dat" "$source/data/dxcc.dat" "$source/data/areas.dat" "$stage/"
cp "$source/packaging/copyright" "$stage/copyright.txt"
# The licence and the manual page the start-up notice names.
cp "$source/LICENSE" "$build/man/beamheading.1" "$stage/"
(cd "$stage" && wixl -a x64 -D Version="$version" -o beamheading.msi beamheading.wxs)

# "=-*PATH": set on install, removed on removal, the system's variable;
# "[~];" before the value: appended to what PATH holds.
printf 'Environment\tName\tValue\tComponent_\ns72\tl255\tL255\ts72\nEnvironment\tEnvironment\n' > "$stage/Environment.idt"
printf 'PATH\t=-*PATH\t[~];[INSTALLDIR]\tProgram\n' >> "$stage/Environment.idt"
msiinfo export "$stage/beamheading.msi" InstallExecuteSequence > "$stage/InstallExecuteSequence.idt"
printf 'RemoveEnvironmentStrings\t\t3300\nWriteEnvironmentStrings\t\t5200\n' >> "$stage/InstallExecuteSequence.idt"
(cd "$stage" && msibuild beamheading.msi -i Environment.idt && msibuild beamheading.msi -i InstallExecuteSequence.idt)
mv "$stage/beamheading.msi" "$output"
echo "made $output (beamheading $version)"

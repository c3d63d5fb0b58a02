#!/usr/bin/env bash
# Makes the Debian package with cpack into OUT_DIR and checks its name and
# its library dependencies, then unpacks it with dpkg-deb into OUT_DIR/root,
# a staging root the next tests run the program from. Nothing is installed
# on the system.
# Usage: stage_package.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build=$1 out=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
(cd "$build" && "${CPACK:-cpack}" -G DEB -B "$out" >/dev/null)
deb=$out/report_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2 libjpeg libxmp libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done
dpkg-deb -x "$deb" "$out/root"
echo "$deb unpacked into $out/root; Depends: $depends"

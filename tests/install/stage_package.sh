#!/usr/bin/env bash
# Makes the two Debian packages with cpack into OUT_DIR and checks them: their
# names; their library dependencies (the player's without the photograph
# and video libraries, which only the maker and the video writer need); lintian, which must report no error;
# each manual page as man formats it, without a warning. Then unpacks both
# with dpkg-deb into OUT_DIR/root, a staging root the next tests run the
# programs from. Nothing is installed on the system.
# Usage: stage_package.sh BUILD_DIR OUT_DIR VERSION
set -euo pipefail
build=$1 out=$2 version=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$out"
(cd "$build" && "${CPACK:-cpack}" -G DEB -B "$out" >/dev/null)
arch=$(dpkg --print-architecture)
player=$out/report_${version}_$arch.deb maker=$out/report-make_${version}_$arch.deb
for deb in "$player" "$maker"; do
  [ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$out")"
done

depends=$(dpkg-deb -f "$player" Depends)
for library in libsdl2 libjpeg libxmp libc6; do
  grep -q "$library" <<<"$depends" || fail "report: Depends lacks $library: $depends"
done
for library in libheif libwebp libpng libavcodec libavformat; do
  ! grep -q "$library" <<<"$depends" || fail "report: Depends has $library, which only the maker needs: $depends"
done
maker_depends=$(dpkg-deb -f "$maker" Depends)
maker_libraries="libheif libwebp libpng libjpeg libc6"
pages="report report-make"
# The video writer goes with the maker, where the build has it.
if [ -x "$build/report-video" ]; then
  maker_libraries="$maker_libraries libavcodec libavformat"
  pages="$pages report-video"
  contents=$(dpkg-deb -c "$maker")
  grep -q ' ./usr/bin/report-video$' <<<"$contents" || fail "report-make does not hold report-video"
fi
for library in $maker_libraries; do
  grep -q "$library" <<<"$maker_depends" || fail "report-make: Depends lacks $library: $maker_depends"
done

# lintian's errors fail the test; its warnings and notes are printed.
lintian --fail-on error "$player" "$maker" 2> >(grep -v 'root privileges' >&2) || fail "lintian reports errors"

dpkg-deb -x "$player" "$out/root"
dpkg-deb -x "$maker" "$out/root"
for page in $pages; do
  file=$out/root/usr/share/man/man1/$page.1.gz
  [ -f "$file" ] || fail "no manual page $file"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l $page.1.gz warns: $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$file" 2>/dev/null | grep -q "^NAME" || fail "man -l $page.1.gz shows no NAME"
done
echo "$player and $maker unpacked into $out/root; Depends: $depends; report-make Depends: $maker_depends"

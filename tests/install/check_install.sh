#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) under a prefix of its
# own, then checks what landed there: the program, the show maker and the
# video writer with their manual pages, the copyright files, the show it was built with, the
# icon at every size, the desktop entry (valid, starting the
# installed program in the installed show folder) and the AppStream metainfo
# (valid, naming the desktop entry).
# Usage: check_install.sh BUILD_DIR STAGE_DIR TITLE APPSTREAM_ID ICON_SIZE...
set -euo pipefail
build=$1 stage=$2 title=$3 appstream_id=$4
shift 4
prefix=/opt/report-staged

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$stage"
DESTDIR="$stage" "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
root=$stage$prefix

[ -x "$root/bin/report" ] || fail "no program in bin/"
[ -x "$root/bin/report-make" ] || fail "no show maker in bin/"
show=$root/share/report/show
diff -r "$build/show" "$show" || fail "the installed show differs from the built one"
for page in report report-make; do
  [ -f "$root/share/man/man1/$page.1.gz" ] || fail "no manual page $page.1.gz"
  [ -f "$root/share/doc/$page/copyright" ] || fail "no copyright file for $page"
done
# The video writer, where the build has it (FFmpeg's libraries were found).
if [ -x "$build/report-video" ]; then
  [ -x "$root/bin/report-video" ] || fail "no video writer in bin/"
  [ -f "$root/share/man/man1/report-video.1.gz" ] || fail "no manual page report-video.1.gz"
fi

for n in "$@"; do
  icon=$root/share/icons/hicolor/${n}x${n}/apps/report.png
  file "$icon" | grep -q "PNG image data, $n x $n, 8-bit/color RGBA" || fail "icon $icon: $(file -b "$icon")"
done

entry=$root/share/applications/report.desktop
desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Name)" = "$title" ] || fail "Name=$(value Name), not $title"
[ "$(value Exec)" = "$prefix/bin/report" ] || fail "Exec=$(value Exec)"
[ "$(value Path)" = "$prefix/share/report/show" ] || fail "Path=$(value Path)"
[ "$(value Icon)" = report ] || fail "Icon=$(value Icon)"

metainfo=$root/share/metainfo/$appstream_id.metainfo.xml
# AppStream 1.0 (Debian 13) warns when there is no home page, and a build has
# none unless REPORT_HOMEPAGE names one; 0.16 (Debian 12) neither asks for
# one nor knows the tag, so its validation runs plain.
appstreamcli validate --no-net --override=url-homepage-missing=info "$metainfo" ||
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
grep -q "<launchable type=\"desktop-id\">report.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not name report.desktop"
echo "installed and valid: $root"

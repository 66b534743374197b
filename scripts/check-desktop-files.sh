#!/usr/bin/env bash
# Validates what a desktop reads of the game, as configured in a build directory: the
# menu entry, the AppStream metainfo (also the form with screenshots listed) and the
# manual page, which must render without a single troff warning.
set -euo pipefail
build=${1:?usage: scripts/check-desktop-files.sh BUILD_DIR}
dir="$build/packaging"
# A warning or a hint fails too: a menu may read the entry otherwise than meant.
for entry in "$dir"/*.desktop; do
  said=$(desktop-file-validate "$entry" 2>&1) || { echo "$said" >&2; exit 1; }
  [ -z "$said" ] || { echo "$said" >&2; exit 1; }
done
for metainfo in "$dir"/*.metainfo.xml "$dir"/check/*.metainfo.xml; do
  appstreamcli validate --no-net --strict --pedantic "$metainfo"
done
# C.UTF-8 comes with every Debian libc, so no locale warning can pass for a troff one.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$dir/brickyard.6" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
  echo "$dir/brickyard.6 renders with warnings:" >&2
  echo "$warnings" >&2
  exit 1
fi
echo "desktop files: the entry, the metainfo and the manual page are valid"

#!/usr/bin/env bash
# Builds the Debian package from a Release build directory, unpacks it into an empty
# folder and plays it from there: the version, and a screenshot drawn from the package's
# own assets. Unpacking (dpkg-deb -x) rather than installing leaves the machine as it was
# even when a check fails, needs no root, and proves the binary reads its own files: a
# build-tree binary would fall back on the source tree's assets.
# BRICKYARD_PACKAGE_SCREENSHOT=FILE keeps a copy of the screenshot to look at.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release-tests}
fail() { echo "package-test: $*" >&2; exit 1; }

cache="$build/CMakeCache.txt"
grep -qx 'CMAKE_BUILD_TYPE:STRING=Release' "$cache" || fail "$build is not a Release build"
grep -qx 'BRICKYARD_SANITIZE:BOOL=ON' "$cache" && fail "$build is built with the sanitizers"

rm -f "$build"/brickyard_*.deb
(cd "$build" && cpack -G DEB > cpack.log) || { cat "$build/cpack.log" >&2; fail "cpack failed"; }
debs=("$build"/brickyard_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=$(realpath "${debs[0]}")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
keep=${BRICKYARD_PACKAGE_SCREENSHOT:-}

# The libraries the binary links, found by dpkg-shlibdeps, and the fonts it opens.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(tr ',' '\n' <<< "$depends" | sed -E 's/^ *//; s/[ (|].*//')
for needed in libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 libcurl4 \
    fonts-dejavu-core; do
  grep -qx "$needed" <<< "$names" || fail "Depends lacks $needed: $depends"
done
! grep -Eq '^lib(a|ub)san' <<< "$names" || fail "a sanitizer build: $depends"

# This machine built and runs the binary, so what the package asks for must be here.
simulated=$(apt-get -s install "$deb" 2>&1) || { echo "$simulated" >&2; fail "apt refuses $deb"; }
[ "$(grep -c '^Inst ' <<< "$simulated")" = 1 ] ||
  { echo "$simulated" >&2; fail "the package asks for more than this machine has"; }

dpkg-deb -x "$deb" "$work/root"
id=org.brickyard.brickyard
for file in usr/bin/brickyard usr/share/brickyard/assets/GamePresetsList.json \
    usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/man/man6/brickyard.6.gz; do
  [ -s "$work/root/$file" ] || fail "the package has no $file"
done
for size in 16 32 48 64 128 256; do
  [ -s "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" ] ||
    fail "the package has no ${size}x${size} icon"
done
if readelf -d "$work/root/usr/bin/brickyard" | grep -Eq 'NEEDED.*lib(a|ub)san'; then
  fail "the packaged binary links a sanitizer runtime"
fi

bin="$work/root/usr/bin/brickyard"
version=$(dpkg-deb -f "$deb" Version)
[ "$("$bin" --version)" = "brickyard $version" ] || fail "--version says $("$bin" --version)"
# Straight onto the board, past the launch advertisement's cover, so the frame draws
# the packaged presets and themes.
echo '{"loadingPanelSeconds":0,"simulation":{"formats":{"appOpen":{"fill":0}}}}' > "$work/quiet.json"
"$bin" --verbose --data-dir "$work/data" --services "$work/quiet.json" \
  --screenshot "$work/shot.png" 2> "$work/err" ||
  { cat "$work/err" >&2; fail "--screenshot failed"; }
grep -qF "[debug] the assets are read from '$work/root/usr/share/brickyard/assets'" "$work/err" ||
  { cat "$work/err" >&2; fail "the packaged binary does not read the packaged assets"; }
[ -s "$work/shot.png" ] || fail "--screenshot wrote no PNG"
[ -z "$keep" ] || cp "$work/shot.png" "$keep"
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  fail "--screenshot wrote no PNG"
echo "package-test: $(basename "$deb") unpacks and runs ($(stat -c %s "$work/shot.png")-byte screenshot)"

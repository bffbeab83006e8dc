#!/usr/bin/env bash
# Remakes docs/screenshots/maps.png: the first frame of every map (the home screen over it, as a player
# first sees the level), thirty normal maps then the boss maps, six a row in play order:
#   docs/screenshots/scripts/contact-sheet.sh [path/to/build]
# Needs the build's zapper and tools/contactsheet (both made by scripts/setup); nothing else.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../../build/debug}
resources=$here/../../../Src/Resources
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shots=()
shoot() {  # map path, file
    "$build/zapper" --headless --ads none --no-teaching --seed 1 --data-dir "$tmp/data" \
        --map "$1" --frames 30 --screenshot "$2" >/dev/null
    shots+=("$2")
}
n=0
while [ -e "$resources/Maps/Map$n.json" ]; do
    shoot "Maps/Map$n" "$tmp/map$(printf %02d "$n").png"
    n=$((n + 1))
done
b=0
while [ -e "$resources/MapsBoss/MapBoss$b.json" ]; do
    shoot "MapsBoss/MapBoss$b" "$tmp/boss$b.png"
    b=$((b + 1))
done
"$build/tools/contactsheet" "$here/../maps.png" 6 4 "${shots[@]}"
echo "docs/screenshots/maps.png: $n maps and $b boss maps"

#!/usr/bin/env bash
# --map refuses, with exit 2 and a line naming the map, a malformed name, a map that is missing and a
# template that carries no Map; the same run with a real map plays.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
source_tree=$2

# A content root that is the shipped one but for Maps/, where Map0 is a plain object.
mkdir -p "$tmp/res/Maps"
for entry in "$source_tree"/Src/Resources/*; do
    [ "$(basename "$entry")" = Maps ] || ln -s "$entry" "$tmp/res/"
done
echo '{"name": "Map0", "children": [{"name": "Floor"}]}' >"$tmp/res/Maps/Map0.json"

while IFS='|' read -r map resources wanted; do
    "$zapper" --headless --frames 5 --data-dir "$tmp/data" --map "$map" $resources >"$tmp/out.txt" 2>&1
    status=$?
    [ $status -eq 2 ] || { echo "--map $map: exit $status, wanted 2"; tail "$tmp/out.txt"; exit 1; }
    grep -q -- "--map $map $wanted" "$tmp/out.txt" || { echo "--map $map: no line '$wanted'"; tail "$tmp/out.txt"; exit 1; }
done <<CASES
Maps/Level7||names no map
Maps/Map999||is not a map template
Maps/Map0|--resources $tmp/res|is not a map template
CASES

run_headless --frames 5 --map Maps/Map7
echo "map errors: ok"

#!/usr/bin/env bash
# Every shipped map and boss map can be won: the bot plays each one (--map) with a fixed seed, owning
# only the buttons a player owns when the map first comes up, and gets three tries of at most 150 s of
# play each. The test names every map it could not win.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
root=${2:-.}
export zapper tmp
play() {  # map path ("Maps/Map7"): prints "won" or "lost" into $tmp/<name>.result
    name=$(basename "$1")
    "$zapper" --headless --ads none --seed 1 --map "$1" --autoplay 3 --data-dir "$tmp/data-$name" \
        >"$tmp/$name.txt" 2>&1 || { echo "exit $?" >"$tmp/$name.result"; return; }
    if grep -q "result=win" "$tmp/$name.txt"; then echo won; else echo lost; fi >"$tmp/$name.result"
}
export -f play
maps=()
for file in "$root"/Src/Resources/Maps/Map*.json "$root"/Src/Resources/MapsBoss/MapBoss*.json; do
    [ -e "$file" ] || continue
    map=${file#"$root"/Src/Resources/}
    maps+=("${map%.json}")
done
[ ${#maps[@]} -gt 0 ] || { echo "no maps found under $root/Src/Resources"; exit 1; }
printf '%s\n' "${maps[@]}" | xargs -P "$(nproc 2>/dev/null || echo 2)" -I{} bash -c 'play "$1"' _ {}
failed=()
for map in "${maps[@]}"; do
    result=$(cat "$tmp/$(basename "$map").result" 2>/dev/null || echo "no result")
    [ "$result" = won ] || failed+=("$map ($result)")
done
if [ ${#failed[@]} -gt 0 ]; then
    printf 'the bot could not win %s\n' "${failed[@]}"
    exit 1
fi
echo "every map: ${#maps[@]} maps won"

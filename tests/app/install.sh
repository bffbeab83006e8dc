#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives bin/zapper, share/zapper (the content), a desktop entry
# and an icon; the installed program, run from elsewhere, finds its content under the prefix: it passes
# --check-content and plays a headless level from there. --resources still wins over the prefix.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
source=$2
build=$(dirname "$zapper")
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.txt" 2>&1 ||
    { echo "cmake --install failed"; cat "$tmp/install.txt"; exit 1; }
for f in bin/zapper share/zapper/Scenes/Main.json share/applications/zapper.desktop \
         share/icons/hicolor/256x256/apps/zapper.png; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Exec=zapper' "$prefix/share/applications/zapper.desktop" || { echo "the desktop entry runs no zapper"; exit 1; }
if find "$prefix" -name 'test_*' -o -name 'bench_*' | grep -q .; then
    echo "tests or benchmarks were installed"; exit 1
fi

# Run away from the source and build trees, so only the prefix can supply the content.
cd "$tmp"
"$prefix/bin/zapper" --check-content >"$tmp/check.txt" 2>&1
status=$?
[ $status -eq 0 ] || { echo "installed --check-content: exit $status"; tail -20 "$tmp/check.txt"; exit 1; }
grep -q "under $prefix/share/zapper " "$tmp/check.txt" ||
    { echo "the installed program did not read the prefix's content:"; tail -1 "$tmp/check.txt"; exit 1; }
"$prefix/bin/zapper" --headless --frames 240 --seed 1 --data-dir "$tmp/data" --trace "$tmp/trace.jsonl" \
    --script "$source/docs/screenshots/scripts/punch.json" --dump "$tmp/dump.json" >"$tmp/run.txt" 2>&1
status=$?
[ $status -eq 0 ] || { echo "installed headless level: exit $status"; tail -20 "$tmp/run.txt"; exit 1; }
grep -q '"state":"Playing"' "$tmp/trace.jsonl" || { echo "the installed program never entered play"; exit 1; }
expect_no_errors "$tmp/trace.jsonl" "the installed run"

# --resources wins over the prefix: a broken copy fails the check.
cp -r "$prefix/share/zapper" "$tmp/broken"
printf '{"oops"' >"$tmp/broken/Maps/Map0.json"
"$prefix/bin/zapper" --check-content --resources "$tmp/broken" >"$tmp/broken.txt" 2>&1
[ $? -eq 2 ] || { echo "--resources did not win over the installed content"; exit 1; }
echo "install: ok"

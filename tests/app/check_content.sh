#!/usr/bin/env bash
# --check-content passes on the shipped content and fails (exit 2) on a broken copy of it.
set -u
zapper=$1 source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$zapper" --check-content >"$tmp/ok.txt" 2>&1
status=$?
[ $status -eq 0 ] || { echo "shipped content: exit $status"; cat "$tmp/ok.txt"; exit 1; }

cp -r "$source/Src/Resources" "$tmp/Resources"
printf '{"components": [{"type": "NoSuchComponent"}], "oops"' >"$tmp/Resources/Maps/Map0.json"
"$zapper" --check-content --resources "$tmp/Resources" >"$tmp/broken.txt" 2>&1
status=$?
[ $status -eq 2 ] || { echo "broken content: exit $status, expected 2"; cat "$tmp/broken.txt"; exit 1; }
grep -q "Maps/Map0" "$tmp/broken.txt" || { echo "the broken file is not named"; cat "$tmp/broken.txt"; exit 1; }
echo "check-content: ok"

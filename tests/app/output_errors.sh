#!/usr/bin/env bash
# Outputs that cannot be written: --trace, --dump and --screenshot to a full disk (/dev/full) or into a
# folder that takes no files or does not exist. Each run names the file and the reason on stderr and exits 1, not 0.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
[ -w /dev/full ] || { echo "no /dev/full: skipped"; exit 0; }
# A folder nobody can write into; root writes anywhere, so then a path below a plain file stands in.
mkdir "$tmp/locked" && chmod 555 "$tmp/locked"
if touch "$tmp/locked/probe" 2>/dev/null; then
    rm -f "$tmp/locked/probe"
    touch "$tmp/plain"
    unwritable="$tmp/plain/out"
else
    unwritable="$tmp/locked/out"
fi
for flag in trace dump screenshot; do
    for target in /dev/full "$unwritable" "$tmp/missing/out"; do
        "$zapper" --headless --frames 30 --data-dir "$tmp/data" --$flag "$target" >"$tmp/out.txt" 2>"$tmp/err.txt"
        status=$?
        [ $status -eq 1 ] || { echo "--$flag $target: exit $status, want 1"; cat "$tmp/err.txt"; exit 1; }
        grep -q "zapper: .*$target" "$tmp/err.txt" || { echo "--$flag $target: the file is not named"; cat "$tmp/err.txt"; exit 1; }
        grep -qE "No space left on device|Permission denied|Not a directory|No such file or directory" "$tmp/err.txt" ||
            { echo "--$flag $target: no reason given"; cat "$tmp/err.txt"; exit 1; }
    done
    # Writable, the same run succeeds.
    "$zapper" --headless --frames 30 --data-dir "$tmp/data" --$flag "$tmp/ok.$flag" >/dev/null 2>&1 ||
        { echo "--$flag to a writable file failed"; exit 1; }
    [ -s "$tmp/ok.$flag" ] || { echo "--$flag wrote nothing"; exit 1; }
done
echo "output errors: ok"

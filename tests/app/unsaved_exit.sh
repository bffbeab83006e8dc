#!/usr/bin/env bash
# A run that cannot save its progress does not claim success: a data directory that is a file, and
# (as root, on a small tmpfs) a disk that fills up mid-run, both exit 3 with the reason said once.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
cleanup() {
    mountpoint -q "$tmp/disk" 2>/dev/null && umount "$tmp/disk"
    rm -rf "$tmp"
}
trap cleanup EXIT

echo "not a folder" >"$tmp/file"
"$zapper" --headless --frames 30 --data-dir "$tmp/file" --trace "$tmp/t1.jsonl" >"$tmp/out1.txt" 2>&1
status=$?
[ $status -eq 3 ] || { echo "data dir is a file: exit $status, want 3"; tail "$tmp/out1.txt"; exit 1; }
# Said when it happens and once at exit, each time with the folder, the cause and what to do.
[ "$(grep -c 'error \[PREFS\]' "$tmp/out1.txt")" -eq 2 ] &&
    [ "$(grep -c "error \[PREFS\] .*cannot save in $tmp/file: it is not a folder .*pass --data-dir DIR" "$tmp/out1.txt")" -eq 2 ] &&
    grep 'error \[PREFS\]' "$tmp/out1.txt" | tail -1 | grep -q 'could not be saved' ||
    { echo "data dir is a file: want two [PREFS] errors that say what to do, the last at exit"; cat "$tmp/out1.txt"; exit 1; }
grep -q '"saved":false' "$tmp/t1.jsonl" || { echo "data dir is a file: no unsaved change in the trace"; exit 1; }

# A store another program keeps locked: the changes wait all run, and those found unsaved at exit are
# traced then, stamped with the run's last frame rather than frame 0.
"$zapper" --headless --frames 5 --data-dir "$tmp/locked" >/dev/null 2>&1 || { echo "first run to lock failed"; exit 1; }
coproc LOCK { python3 -c "
import sqlite3, sys
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.execute('BEGIN IMMEDIATE')
print('locked', flush=True)
sys.stdin.read()" "$tmp/locked/prefs.sqlite"; }
read -r -u "${LOCK[0]}" ready
[ "$ready" = locked ] || { echo "the store could not be locked"; exit 1; }
"$zapper" --headless --frames 30 --data-dir "$tmp/locked" --trace "$tmp/t3.jsonl" >"$tmp/out3.txt" 2>&1
status=$?
exec {LOCK[1]}>&-
wait
[ $status -eq 3 ] || { echo "locked store: exit $status, want 3"; tail "$tmp/out3.txt"; exit 1; }
stamps=$(grep '"saved":false' "$tmp/t3.jsonl" | grep -o '^{"frame":[0-9]*' | sort -u)
[ "$stamps" = '{"frame":30' ] || { echo "locked store: unsaved changes stamped $stamps, want frame 30"; exit 1; }

mkdir "$tmp/disk"
if [ "$(id -u)" -ne 0 ] || ! mount -t tmpfs -o size=256k tmpfs "$tmp/disk" 2>/dev/null; then
    echo "full disk: skipped (a small tmpfs needs root)"
    echo "unsaved runs: ok"
    exit 0
fi
"$zapper" --headless --frames 5 --data-dir "$tmp/disk/data" >/dev/null 2>&1 || { echo "first run on tmpfs failed"; exit 1; }
# Leaves room for the store's index and a commit or two, so the disk fills up during the run.
avail=$(df --output=avail -B1 "$tmp/disk" | tail -1)
head -c $((avail - 44 * 1024)) /dev/zero >"$tmp/disk/filler"
"$zapper" --headless --autoplay 2 --ads instant --data-dir "$tmp/disk/data" --trace "$tmp/t2.jsonl" \
    >"$tmp/out2.txt" 2>&1
status=$?
[ $status -eq 3 ] || { echo "full disk: exit $status, want 3"; tail "$tmp/out2.txt"; exit 1; }
[ "$(grep -c 'error \[PREFS\].*could not be saved' "$tmp/out2.txt")" -eq 1 ] &&
    [ "$(grep -c 'error \[PREFS\]' "$tmp/out2.txt")" -eq 1 ] ||
    { echo "full disk: want one 'could not be saved' error"; grep PREFS "$tmp/out2.txt"; exit 1; }
for level in warning error; do
    grep "$level \[PREFS\]" "$tmp/out2.txt" | head -1 |
        grep -q "cannot save in $tmp/disk/data: no space is left on its disk .*free some space there, or pass --data-dir DIR" ||
        { echo "full disk: the $level does not say what to do"; grep PREFS "$tmp/out2.txt"; exit 1; }
done
# The changes found unsaved at exit are stamped with the run's last frame.
if grep '"saved":false' "$tmp/t2.jsonl" | grep -q '^{"frame":0,'; then
    echo "full disk: unsaved changes stamped frame 0"; grep '"saved":false' "$tmp/t2.jsonl" | tail -2; exit 1
fi
grep -q '"saved":false' "$tmp/t2.jsonl" || { echo "full disk: no unsaved change in the trace"; exit 1; }
if grep '"kind":"pref"' "$tmp/t2.jsonl" | grep -v '"saved":false' | grep -q '"key":"LEVEL1"'; then
    echo "full disk: a level the disk refused is traced as saved"; exit 1
fi
echo "unsaved runs: ok"

#!/usr/bin/env bash
# The renderer draws the same frames through OpenGL ES 3.0 (the phone and browser path) as through
# OpenGL 3.3 core, from the same shader sources: the home screen and a level in play (same seed,
# headless on Mesa) match up to rounding. A shader that does not compile on ES stops the renderer (no
# screenshot, exit 1) or, for a variant built later, leaves its meshes out of the picture (an error
# logged). A window under --gles gets an ES context from SDL.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
compare=$(dirname "${BASH_SOURCE[0]}")/png_diff.py

cat >"$tmp/play.json" <<'JSON'
[{"at": 0.5, "tap": "bPlay"}, {"at": 3.0, "drag": [120, 0], "over": 0.3}, {"at": 4.0, "aim": "any"}]
JSON
# Each picture: its name, then the flags that reach it.
shots=("home --frames 120" "play --ads none --script $tmp/play.json --frames 330")
for shot in "${shots[@]}"; do
    read -r name flags <<<"$shot"
    for api in core gles; do
        run="$name-$api"
        # shellcheck disable=SC2086
        "$zapper" --headless --seed 7 --data-dir "$tmp/data-$run" $flags $([ $api = gles ] && echo --gles) \
            --screenshot "$tmp/$run.png" --trace "$tmp/$run.jsonl" >"$tmp/$run.txt" 2>&1
        status=$?
        [ $status -eq 0 ] || { echo "$run: exit $status"; grep -v AudioClip "$tmp/$run.txt" | tail -5; exit 1; }
        expect_no_errors "$tmp/$run.jsonl" "$run"
    done
    # The ES picture must come from an ES context, and the core one from a desktop one.
    grep -q "drawing through OpenGL ES" "$tmp/$name-gles.txt" || { echo "$name-gles: no ES context"; exit 1; }
    ! grep -q "drawing through OpenGL ES" "$tmp/$name-core.txt" || { echo "$name-core: an ES context"; exit 1; }
    python3 "$compare" "$tmp/$name-core.png" "$tmp/$name-gles.png" >"$tmp/$name-diff.txt"
    status=$?
    [ $status -eq 0 ] || { echo "$name: the ES picture is not the core one: $(cat "$tmp/$name-diff.txt")"; exit 1; }
    echo "$name: $(cat "$tmp/$name-diff.txt")"
done
grep -q '"kind":"state","state":"Playing"' "$tmp/play-gles.jsonl" || { echo "the play run never played"; exit 1; }

# A window asks SDL for an ES context (its offscreen driver here, so no display is needed); it runs in
# real time, so its picture is not compared.
SDL_VIDEODRIVER=offscreen "$zapper" --gles --frames 30 --data-dir "$tmp/data-window" --screenshot "$tmp/window.png" \
    >"$tmp/window.txt" 2>&1
status=$?
[ $status -eq 0 ] || { echo "a --gles window: exit $status"; grep -v AudioClip "$tmp/window.txt" | tail -5; exit 1; }
grep -q "drawing through OpenGL ES" "$tmp/window.txt" || { echo "a --gles window got no ES context"; exit 1; }
echo "gles render: ok"

#!/usr/bin/env bash
# The engine reads downward: a concept includes concepts on its own floor or below, never above.
#   1  base math                      nothing of the engine
#   2  object time world              one floor: the lifecycle, routines and the frame are one mechanism
#   3  content tween prefs platform   what the world loads, animates, stores and reports
#   4  physics nav anim audio input   systems running in the frame
#   5  ui window                      the window knows input, not the world: the program's loop pauses it
#   6  render census                  they draw or count everything below
# A concept folder missing from the table is an error too, so a new one is placed on purpose.
# Each offending line is printed as file:line: include.
# Usage: engine_floors.sh REPO_ROOT
set -u
root=${1:?usage: engine_floors.sh REPO_ROOT}
cd "$root/engine" || exit 2

declare -A floor=(
    [base]=1 [math]=1
    [object]=2 [time]=2 [world]=2
    [content]=3 [tween]=3 [prefs]=3 [platform]=3
    [physics]=4 [nav]=4 [anim]=4 [audio]=4 [input]=4
    [ui]=5 [window]=5
    [render]=6 [census]=6
)

status=0
for dir in */; do
    concept=${dir%/}
    if [ -z "${floor[$concept]:-}" ]; then
        echo "engine/$concept has no floor: add it to tests/layout/engine_floors.sh"
        status=1
    fi
done

while IFS= read -r hit; do
    file=${hit%%:*}
    concept=${file%%/*}
    target=$(sed -E 's#.*"engine/([a-z_]+)/.*#\1#' <<<"$hit")
    [ "$concept" = "$target" ] && continue
    from=${floor[$concept]:-0}
    to=${floor[$target]:-0}
    if [ "$from" -eq 0 ] || [ "$to" -eq 0 ]; then continue; fi
    if [ "$to" -gt "$from" ]; then
        if [ -z "${printed:-}" ]; then
            echo "Engine includes that run back up (floor of the includer < floor of the included):"
            printed=1
        fi
        echo "engine/$hit   ($concept $from -> $target $to)"
        status=1
    fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/[a-z_]+/' .  | sed 's#^\./##')

exit $status

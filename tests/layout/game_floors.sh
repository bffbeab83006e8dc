#!/usr/bin/env bash
# The game reads downward too. A header includes headers of its own floor or below, never above:
#   1  core                      the state machine, the store, maps and steps, game feel (juice)
#   2  services player enemies   the publisher layer, the player and the remote, the robots
#   3  powers screens            what the buttons launch, and the screens that show it all
#   4  checks                    the content checks only the program runs (--check-content)
# A game folder missing from the table is an error, so a new one is placed on purpose; nothing in Src/
# includes the checks. Source files (.cpp) may reach up only along the knot written below: the
# registry's steps, maps and robots call each other by design, and each such include is listed here,
# so a new one is a decision, not an accident. Each offending line is printed as file:line: include.
# Usage: game_floors.sh REPO_ROOT
set -u
root=${1:?usage: game_floors.sh REPO_ROOT}
cd "$root/Src" || exit 2

declare -A floor=(
    [core]=1
    [services]=2 [player]=2 [enemies]=2
    [powers]=3 [screens]=3
    [checks]=4
)

# The allowed knot: "<file> <included folder>" for source files that include a folder above their own.
knot=$(
    cat <<'KNOT'
core/data_manager.cpp player
core/game.cpp services
core/game_sounds.cpp services
core/juice.cpp screens
core/juice.cpp services
core/killer.cpp enemies
core/map.cpp enemies
core/map.cpp player
core/qv_behaviour.cpp player
core/qv_behaviour.cpp services
core/resources_manager.cpp player
core/spawner.cpp enemies
core/step.cpp enemies
core/step.cpp player
enemies/boss.cpp screens
enemies/enemy.cpp powers
player/player.cpp powers
player/power_menu.cpp screens
KNOT
)

status=0
for dir in */; do
    folder=${dir%/}
    [ "$folder" = Resources ] && continue
    if [ -z "${floor[$folder]:-}" ]; then
        echo "Src/$folder has no floor: add it to tests/layout/game_floors.sh"
        status=1
    fi
done

while IFS= read -r hit; do
    file=${hit%%:*}
    folder=${file%%/*}
    target=$(sed -E 's#.*"([a-z_]+)/[^"]*".*#\1#' <<<"$hit")
    [ "$folder" = "$target" ] && continue
    from=${floor[$folder]:-0}
    to=${floor[$target]:-0}
    if [ "$from" -eq 0 ] || [ "$to" -eq 0 ]; then continue; fi
    if [ "$target" = checks ]; then
        echo "Src/$hit   (only the program runs the checks: nothing in Src/ includes them)"
        status=1
        continue
    fi
    [ "$to" -gt "$from" ] || continue
    if [[ "$file" == *.cpp ]] && grep -qxF "$file $target" <<<"$knot"; then continue; fi
    echo "Src/$hit   ($folder $from -> $target $to: headers include only their floor or below;" \
        "a source file only along the knot listed in tests/layout/game_floors.sh)"
    status=1
done < <(grep -rnE --include='*.h' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(core|services|player|enemies|powers|screens|checks)/' . |
    sed 's#^\./##')

exit $status

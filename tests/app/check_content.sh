#!/usr/bin/env bash
# --check-content passes on the shipped content (exit 0) and fails with exit 2 and a line naming the
# fault on each broken copy of it below, never crashing, as the README says.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
source=$2
failures=0

"$zapper" --check-content >"$tmp/ok.txt" 2>&1
status=$?
[ $status -eq 0 ] || { echo "shipped content: exit $status"; cat "$tmp/ok.txt"; exit 1; }

# A template whose children nest $1 deep.
nested() {
    local i
    for ((i = 0; i < $1; ++i)); do printf '{"children": ['; done
    printf '{}'
    for ((i = 0; i < $1; ++i)); do printf ']}'; done
}

# broken NAME EXPECTED COMMAND...: runs COMMAND in a fresh copy of the content, then the check, and
# writes what went wrong (nothing when it went right) to the case's verdict file. Cases run side by
# side, as many as there are cores, since each is a whole program run on a copy of the content; $forbid,
# when set, is a text the check's output must not hold.
cases=0
broken() {
    local name=$1 expected=$2
    shift 2
    cases=$((cases + 1))
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n; done
    (
        local dir="$tmp/case$cases" res="$tmp/case$cases/Resources"
        mkdir -p "$dir" && cp -r "$source/Src/Resources" "$res"
        (cd "$res" && eval "$@")
        "$zapper" --check-content --resources "$res" >"$dir/out.txt" 2>&1
        local status=$?
        {
            if [ $status -ne 2 ]; then
                echo "FAIL $name: exit $status, expected 2"; cat "$dir/out.txt"
            elif ! grep -qF -- "$expected" "$dir/out.txt"; then
                echo "FAIL $name: no line with: $expected"; cat "$dir/out.txt"
            elif grep -q " 0 problems" "$dir/out.txt"; then
                echo "FAIL $name: reports 0 problems"
            elif [ -n "${forbid:-}" ] && grep -qF -- "$forbid" "$dir/out.txt"; then
                echo "FAIL $name: the output holds: $forbid"; cat "$dir/out.txt"
            fi
        } >"$dir/verdict.txt"
        rm -rf "$res"
    ) &
}

broken "malformed map" "Maps/Map0" \
    "printf '{\"components\": [{\"type\": \"NoSuchComponent\"}], \"oops\"' >Maps/Map0.json"
broken "empty folder" "holds no files" 'rm -rf ./*'
broken "no main scene" "the main scene is missing" 'rm Scenes/Main.json'
broken "numberMaps null" "ResourcesManager.numberMaps" 'sed -i "s/\"numberMaps\": [0-9]*/\"numberMaps\": null/" Scenes/Main.json'
broken "numberMaps a string" "ResourcesManager.numberMaps" 'sed -i "s/\"numberMaps\": [0-9]*/\"numberMaps\": \"2\"/" Scenes/Main.json'
broken "numberMaps an array" "ResourcesManager.numberMaps" 'sed -i "s/\"numberMaps\": [0-9]*/\"numberMaps\": [2]/" Scenes/Main.json'
broken "numberMaps INT_MAX" "numberMaps is 2147483647 but Maps/ holds" \
    'sed -i "s/\"numberMaps\": [0-9]*/\"numberMaps\": 2147483647/" Scenes/Main.json'
broken "unlock nbLvl a string" "PowerMenu.UnlocksAb[0].nbLvl: expected an integer" \
    'sed -i "s|Plus\"}, \"nbLvl\": 3}|Plus\"}, \"nbLvl\": \"3\"}|" Scenes/Main.json'
broken "component type a number" "Maps/Map0.json: (root) > components[0]" \
    'sed -i "0,/\"type\": \"Map\"/s//\"type\": 5/" Maps/Map0.json'
broken "numberMaps 1e10" "ResourcesManager.numberMaps" \
    'sed -i "s/\"numberMaps\": [0-9]*/\"numberMaps\": 1e10/" Scenes/Main.json'
# A negative numberMaps is reported; ignoreFirstMapRandom is never measured against numberMapsBoss.
forbid="ignoreFirstMapRandom is" broken "numberMaps negative" "numberMaps is -1 but Maps/ holds" \
    'sed -i "s/\"numberMaps\": [0-9]*/\"numberMaps\": -1/" Scenes/Main.json'
broken "a button's text missing" 'Texts/French.json has no text "button.Nine.what" (used by the code)' \
    'sed -i "/\"button.Nine.what\"/d" Texts/French.json'
broken "broken controller" "[ANIM] Controllers/Robot.json" \
    'sed -i "s/\"type\": \"trigger\"/\"type\": \"lever\"/" Controllers/Robot.json'
broken "missing controller" "names the controller \"Controllers/Robot\", which is not there" 'rm Controllers/Robot.json'
broken "enum integer out of range" "RemoteButton.typeButton: the value 99999" \
    'sed -i "0,/\"typeButton\": \"Power\"/s//\"typeButton\": 99999/" Prefabs/Characters/Default.json'
broken "float overflowing to infinity" "Map.powerLimit" \
    'sed -i "s/\"powerLimit\": [0-9]*/\"powerLimit\": 1e39/" Maps/Map0.json'
broken "agentRadius overflowing to infinity" "does not fit in a float" \
    'sed -i "s/\"agentRadius\": 0.35/\"agentRadius\": 1e39/" Maps/Map0.json'
broken "robot carrying a Game" "Prefabs/Robot.json: carries Game" \
    'sed -i "0,/\"components\": \\[/s//\"components\": [{\"type\": \"Game\"},/" Prefabs/Robot.json'
broken "children nested 100 deep" "nest deeper than 64 levels" 'nested 100 >Maps/Map1.json'
broken "children nested 20,000 deep" "nested deeper than 256 levels" 'nested 20000 >Maps/Map1.json'

wait
for verdict in "$tmp"/case*/verdict.txt; do
    [ -s "$verdict" ] && { cat "$verdict"; failures=$((failures + 1)); }
done
[ "$(ls "$tmp"/case*/verdict.txt | wc -l)" -eq $cases ] || { echo "a case left no verdict"; exit 1; }
[ $failures -eq 0 ] || exit 1
echo "check-content: ok"

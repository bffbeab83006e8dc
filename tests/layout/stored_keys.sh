#!/usr/bin/env bash
# Every key the game keeps in the preference store is named in Src/core/stored_keys.h and nowhere
# else: players' saves are read back under those texts, so one place holds them all.
#   - a key's text (or its stored form with a number, "LEVEL1", "STARS_7") written as a literal in
#     the game's code (Src/, app/, bench/, tools/; comments aside) fails;
#   - so does a store call that names its key with a literal ("GetInt(\"Foo\""): a new key goes to
#     the header first. Animator parameters ("Walk") are not keys: calls on an animator are left out.
# The engine's prefs benchmark stores sample keys of its own (bench/prefs/) and is left out too.
# A level's outcome (the level, the boss cadence, the stars) is written by one path: LevelProgress
# (Src/core/level_progress.cpp, with DataManager's level steps). A write of those keys, or a call of
# NextLevel, anywhere else in Src/ or app/ fails (the benchmarks set a level up, they record none).
# Each offending line is printed as file:line: text.
# Usage: stored_keys.sh REPO_ROOT
set -u
root=${1:?usage: stored_keys.sh REPO_ROOT}
cd "$root" || exit 2
header=Src/core/stored_keys.h
[ -f "$header" ] || { echo "$header is missing"; exit 2; }

# The texts the header names, comments aside.
mapfile -t keys < <(sed 's#//.*##' "$header" | grep -oE '"[^"]+"' | tr -d '"' | sort -u)
[ ${#keys[@]} -gt 0 ] || { echo "no key found in $header"; exit 2; }

# The game's code without its comments, as file:line: text.
code() {
    grep -rnE --include='*.h' --include='*.cpp' '.' Src app bench tools |
        grep -v -e "^$header:" -e '^bench/prefs/' |
        sed 's#//.*$##'
}

status=0
report() {
    if [ -z "${printed:-}" ]; then
        echo "Stored keys out of place (names: $header; a level's outcome: Src/core/level_progress.cpp):"
        printed=1
    fi
    echo "$1"
    status=1
}

listing=$(code)
for key in "${keys[@]}"; do
    quoted=$(sed 's/[][\.*^$]/\\&/g' <<<"$key")
    while IFS= read -r hit; do
        [ -n "$hit" ] && report "$hit   (the key \"$key\")"
    done < <(grep -E "\"$quoted[0-9]*\"" <<<"$listing")
done
while IFS= read -r hit; do
    [ -n "$hit" ] && report "$hit   (a key written as a literal)"
done < <(grep -E '\b((Get|Set)(Int|Bool|Float|String|Object)|HasKey|DeleteKey)\([[:space:]]*"' <<<"$listing" |
    grep -vE '[Aa]nim[A-Za-z_]*(\.get\(\))?->(Get|Set)')

outcome='(Quovar::)?StoredKeys::(LEVEL|NEXT_BOSS|BOSS_READY|LEVEL_BOSS|Stars)\b'
while IFS= read -r hit; do
    [ -n "$hit" ] && report "$hit   (a level's outcome written outside LevelProgress)"
done < <(grep -E '^(Src|app)/' <<<"$listing" |
    grep -v -e '^Src/core/level_progress.cpp:' -e '^Src/core/data_manager\.\(h\|cpp\):' |
    grep -E "(Set(Int|Bool)\([[:space:]]*$outcome|NextLevel\(\)|PrevLevel\(\))")

exit $status

#!/usr/bin/env bash
# The boss cadence in the real program, past the second boss: the bot plays on until it has beaten
# three bosses. Each boss comes after exactly eight normal levels won since the last one (none sooner,
# none later), the bosses come in order, a boss level keeps the level number and a lost level is
# played again.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
run_seconds=240
run_headless --autoplay 45 --ads none --seed 3
grep '^autoplay: level=' "$tmp/out.txt" | awk '
    BEGIN { met = -1; wins = 0; expect = 1; beaten = 0; bad = 0 }
    {
        for (i = 2; i <= 4; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
        level = f["level"] + 0; map = f["map"]; won = f["result"] == "win"
        if (level != expect) { printf "%s played as level %d, expected %d\n", map, level, expect; bad = 1 }
        if (map ~ /^MapBoss/) {
            boss = substr(map, 8) + 0
            if (boss != met) {
                if (boss != met + 1) { printf "%s came after boss %d\n", map, met; bad = 1 }
                if (wins != 8) { printf "%s came after %d normal wins, not 8\n", map, wins; bad = 1 }
                met = boss
            }
            wins = 0
            beaten += won
        } else {
            if (won) { ++wins; ++expect }
            if (wins > 8) { printf "no boss after 8 normal wins (level %d)\n", level; bad = 1; wins = 0 }
        }
    }
    END {
        if (beaten < 3) { printf "only %d bosses beaten in the run\n", beaten; bad = 1 }
        exit bad
    }' || { echo "the boss cadence broke:"; grep '^autoplay: level=' "$tmp/out.txt" | cut -d' ' -f2-4 | tr '\n' ';'; exit 1; }
echo "boss_cadence: ok"

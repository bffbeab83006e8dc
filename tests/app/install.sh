#!/usr/bin/env bash
# `cmake --install` into a temporary prefix gives bin/zapper, share/zapper (the content), a desktop entry,
# icons, AppStream metainfo, a man page and the licence; the installed program, run from elsewhere,
# finds only its installed content: it passes --check-content and plays a headless level from there.
# --resources still wins over the prefix. XDG folders, the .deb under lintian, a game-only build.
. "$(dirname "${BASH_SOURCE[0]}")/prologue.sh"
source=$2
build=$(dirname "$zapper")
prefix="$tmp/prefix"

cmake --install "$build" --prefix "$prefix" >"$tmp/install.txt" 2>&1 ||
    { echo "cmake --install failed"; cat "$tmp/install.txt"; exit 1; }
for f in bin/zapper share/zapper/Scenes/Main.json share/applications/zapper.desktop \
         share/icons/hicolor/48x48/apps/zapper.png share/icons/hicolor/64x64/apps/zapper.png \
         share/icons/hicolor/128x128/apps/zapper.png share/icons/hicolor/256x256/apps/zapper.png \
         share/icons/hicolor/scalable/apps/zapper.svg share/metainfo/io.github.zapper.Zapper.metainfo.xml \
         share/man/man6/zapper.6.gz share/doc/zapper/copyright share/doc/zapper/changelog.gz; do
    [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
grep -q '^Exec=zapper' "$prefix/share/applications/zapper.desktop" || { echo "the desktop entry runs no zapper"; exit 1; }
if find "$prefix" -name 'test_*' -o -name 'bench_*' | grep -q .; then
    echo "tests or benchmarks were installed"; exit 1
fi
# --version names the project's version; the man page is made from --help and carries it too.
version=$(sed -n 's/^project(zapper VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[ "$("$prefix/bin/zapper" --version)" = "zapper $version" ] || { echo "--version: $("$prefix/bin/zapper" --version)"; exit 1; }
zcat "$prefix/share/man/man6/zapper.6.gz" | grep -q 'check.\{0,2\}content' || { echo "the man page lacks the options"; exit 1; }
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/io.github.zapper.Zapper.metainfo.xml" >"$tmp/appstream.txt" 2>&1 ||
        { echo "appstreamcli validate failed:"; cat "$tmp/appstream.txt"; exit 1; }
fi

# Run away from the source and build trees, so only the prefix can supply the content; a broken
# Src/Resources in the working folder is a development tree's, which an installed program ignores.
mkdir -p "$tmp/Src/Resources/Maps"
printf '{"oops"' >"$tmp/Src/Resources/Maps/Map0.json"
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
# XDG: a relative XDG_DATA_HOME is ignored (saves go to ~/.local/share/zapper), and the level reports go
# to XDG_STATE_HOME.
mkdir -p "$tmp/home"
HOME="$tmp/home" XDG_DATA_HOME=relative XDG_STATE_HOME="$tmp/state" "$prefix/bin/zapper" --headless --autoplay 1 \
    --ads none >"$tmp/xdg.txt" 2>&1 || { echo "the XDG run failed"; tail -5 "$tmp/xdg.txt"; exit 1; }
[ -f "$tmp/home/.local/share/zapper/prefs.sqlite" ] || { echo "saves are not in ~/.local/share/zapper"; exit 1; }
[ ! -e "$tmp/relative" ] || { echo "a relative XDG_DATA_HOME was used"; exit 1; }
[ -s "$tmp/state/zapper/analytics.jsonl" ] || { echo "the level reports are not under XDG_STATE_HOME"; exit 1; }

# The .deb: the program in /usr/games, stripped, and lintian finds nothing to warn about.
cpack --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.txt" 2>&1 ||
    { echo "cpack failed"; tail -20 "$tmp/cpack.txt"; exit 1; }
deb=$(ls "$tmp"/package/zapper_*.deb)
dpkg -c "$deb" | grep -q ' ./usr/games/zapper$' || { echo "the .deb has no /usr/games/zapper"; exit 1; }
dpkg-deb -x "$deb" "$tmp/unpacked"
file "$tmp/unpacked/usr/games/zapper" | grep -q ', stripped' || { echo "the packaged program is not stripped"; exit 1; }
if command -v lintian >/dev/null; then
    lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1
    if grep -q '^[EW]:' "$tmp/lintian.txt"; then echo "lintian:"; grep '^[EW]:' "$tmp/lintian.txt"; exit 1; fi
fi

# A game-only build needs neither GoogleTest nor Google Benchmark: it configures with no test targets.
cmake -S "$source" -B "$tmp/game-only" -G Ninja -DBUILD_TESTING=OFF >"$tmp/game-only.txt" 2>&1 ||
    { echo "BUILD_TESTING=OFF does not configure"; tail -10 "$tmp/game-only.txt"; exit 1; }
if ninja -C "$tmp/game-only" -t targets all | grep -q -e '^tests/' -e '^bench/'; then
    echo "BUILD_TESTING=OFF still builds tests or benchmarks"; exit 1
fi
echo "install: ok"

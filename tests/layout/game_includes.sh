#!/usr/bin/env bash
# Game code (Src/, app/) reaches the engine through its public headers only: no header under an
# engine concept's internal/ folder, none of the physics backend's own, and no
# third-party library header. Each offending line is printed as file:line: include.
# Game files (Src/) also leave the World to the program: they include engine/world/instantiate.h.
# No exception: even the command line goes through the engine (engine/platform/command_line.h).
# Usage: game_includes.sh REPO_ROOT
set -u
root=${1:?usage: game_includes.sh REPO_ROOT}
cd "$root" || exit 2

internal='engine/[a-z_]+/internal/|engine/physics/bullet/'
library='SDL[0-9]?|GL/|GLES[0-9]?/|epoxy/|EGL/|emscripten|bt[A-Z]|Bullet|LinearMath/|btBulletDynamicsCommon|Recast|Detour|DetourCrowd|sqlite3|spdlog/|nlohmann/|stb_|stb/|CLI/|glm/'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${internal}|(${library}))"

found=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inl' "$pattern" Src app)
world=$(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"engine/world/world\.h"' Src)
found=$(printf '%s\n%s' "$found" "$world" | sed '/^$/d')
if [ -n "$found" ]; then
    echo "Game code includes engine internals or library headers; include the engine's public header"
    echo "instead (engine/<concept>/<name>.h; engine/world/instantiate.h for Instantiate and Destroy),"
    echo "or wrap the library in the engine:"
    echo "$found"
    exit 1
fi
exit 0

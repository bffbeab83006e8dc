// The browser's side: the browser's own online state (navigator.onLine), which it keeps current.
// Under node there is no such state: reachable.
#include "engine/platform/connectivity.h"

#include <emscripten.h>

namespace engine::Connectivity {
namespace {
std::optional<bool> g_override;
}  // namespace

bool IsReachable() {
    if (g_override) return *g_override;
    // clang-format off (it would split JavaScript's operators)
    return EM_ASM_INT({ return (typeof navigator == "object" && !navigator.onLine) ? 0 : 1; }) != 0;
    // clang-format on
}

void SetOverride(std::optional<bool> reachable) {
    g_override = reachable;
}

}  // namespace engine::Connectivity

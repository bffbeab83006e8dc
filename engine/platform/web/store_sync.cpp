// The browser's side: after each commit the save folder goes back to IndexedDB (zapperSyncSaves in
// app/web/pre.js). When the browser refuses it, the page calls zapper_store_refused: the refusal is
// logged and traced as unsaved, as a full disk would be, and the game plays on.
#include "engine/platform/store_sync.h"

#include <emscripten.h>

#include <string>

#include "engine/base/log.h"
#include "engine/platform/trace.h"

namespace engine::StoreSync {
void Committed() {
    EM_ASM({
        if (!ENVIRONMENT_IS_NODE && Module["zapperSyncSaves"]) Module["zapperSyncSaves"]();
    });
}
}  // namespace engine::StoreSync

extern "C" EMSCRIPTEN_KEEPALIVE void zapper_store_refused(const char* why) {
    std::string reason = why ? why : "unknown";
    engine::Log::Error("[PREFS] the browser refused the save store (" + reason +
                       "): progress is not being saved");
    engine::Trace::Record("pref", {{"saved", false}, {"error", "browser store refused: " + reason}});
}

/*
 * Compares the overlay's active state with the platform's reachability and acts when the two
 * disagree, so the trace gets a record per change, not per call.
 */
#include "services/no_internet_manager.h"

#include "engine/platform/connectivity.h"
#include "engine/platform/trace.h"

namespace Quovar::GameUtils {

void NoInternetManager::CheckInternet() {
    bool offline = !engine::Connectivity::IsReachable();
    if (!overlay || overlay->activeSelf() == offline) return;
    overlay->SetActive(offline);
    engine::Trace::Record("connection", {{"online", !offline}});
}

ENGINE_REGISTER_CLASS(NoInternetManager);

}  // namespace Quovar::GameUtils

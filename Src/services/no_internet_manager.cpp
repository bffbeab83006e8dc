/*
 * Shows the overlay while the device is offline, and calls SetActive just when the overlay's state
 * has to change.
 */
#include "services/no_internet_manager.h"

#include "engine/platform/connectivity.h"

namespace Quovar::GameUtils {

void NoInternetManager::CheckInternet() {
    bool offline = !engine::Connectivity::IsReachable();
    if (overlay && overlay->activeSelf() != offline) overlay->SetActive(offline);
}

ENGINE_REGISTER_CLASS(NoInternetManager);

}  // namespace Quovar::GameUtils

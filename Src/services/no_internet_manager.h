// NoInternetManager: the no-connection overlay follows the device's connectivity. The home screen asks
// every frame; the answer is cached by the platform, so asking is cheap.
#pragma once

#include "services/base_manager.h"

namespace Quovar::GameUtils {

class NoInternetManager : public BaseManager {
    ENGINE_CLASS(NoInternetManager, BaseManager)

    engine::Ref<engine::GameObject> overlay;  // full-screen canvas, inactive at start

    void CheckInternet();

    static void Describe(engine::ClassBuilder<NoInternetManager>& c) {
        c.Field("overlay", &NoInternetManager::overlay);
    }
};

}  // namespace Quovar::GameUtils

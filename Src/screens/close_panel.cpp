/*
 * Makes the Button on the same object deactivate `panel` when clicked; a missing Button is logged,
 * and an unset panel makes the click do nothing.
 */
#include "screens/close_panel.h"

#include "engine/base/log.h"
#include "engine/ui/button.h"

namespace Quovar {

void ClosePanel::Start() {
    engine::Button* button = GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("[UI] " + name() + " has a ClosePanel but no Button");
        return;
    }
    button->onClick.AddListener(this, [this] {
        if (panel) panel->SetActive(false);
    });
}

ENGINE_REGISTER_CLASS(ClosePanel);

}  // namespace Quovar

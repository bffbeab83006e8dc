// SettingManager: the settings panel: close, a language button stepping through the game's languages
// (every text of the game follows, services/texts.h), a data-privacy button opening a short consent
// screen, and switches for sound effects, music and vibration that take effect at once and persist.
#pragma once

#include <string>

#include "services/base_manager.h"

namespace engine {
class Button;
class Text;
class Image;
}  // namespace engine

namespace Quovar::GameUtils {

class SettingManager : public BaseManager {
    ENGINE_CLASS(SettingManager, BaseManager)

    engine::Ref<engine::GameObject> panel;  // inactive at start
    engine::Ref<engine::Button> bClose;
    engine::Ref<engine::Button> bLanguage;
    engine::Ref<engine::Button> bPrivacy;
    engine::Ref<engine::Button> bSound;
    engine::Ref<engine::Button> bMusic;
    engine::Ref<engine::Button> bVibration;
    engine::Ref<engine::GameObject> consentPanel;
    engine::Ref<engine::Button> bConsentClose;
    engine::Ref<engine::Text> tTitle;
    engine::Ref<engine::Text> tLanguage;
    engine::Ref<engine::Text> tPrivacy;
    engine::Ref<engine::Text> tSound;
    engine::Ref<engine::Text> tMusic;
    engine::Ref<engine::Text> tVibration;
    engine::Ref<engine::Text> tConsent;
    engine::Color onColor{0.30f, 0.80f, 0.40f, 1};
    engine::Color offColor{0.55f, 0.55f, 0.60f, 1};

    void Show();
    void Hide();
    void NextLanguage();
    const std::string& language() const;  // the chosen language's code (Texts::Current)
    void Refresh();

    void ToggleSound();
    void ToggleMusic();
    void ToggleVibration();

    void Start() override;
    static void Describe(engine::ClassBuilder<SettingManager>& c);
};

}  // namespace Quovar::GameUtils

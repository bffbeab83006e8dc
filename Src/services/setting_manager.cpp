/*
 * Runs the settings panel: button clicks change a stored setting or the language, and Refresh then
 * rewrites the labels and switch colours from the stored state. Start connects the buttons and
 * subscribes to language changes, so a new language reaches the panel through that event. The
 * switches keep no state of their own; they read QVDataManager through QVManager each time.
 * Unassigned buttons, texts and panels are skipped.
 */
#include "services/setting_manager.h"

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/qv_data_manager.h"
#include "services/qv_manager.h"
#include "services/sound_manager.h"
#include "services/texts.h"
#include "services/vibration_manager.h"

namespace Quovar::GameUtils {
namespace {

// Null when there is no service root or it has no data manager; toggles then store nothing and
// Refresh shows each switch as on.
QVDataManager* Settings() {
    QVManager* qv = QVManager::instance.get();
    return qv ? qv->dataManager() : nullptr;
}

}  // namespace

void SettingManager::Describe(engine::ClassBuilder<SettingManager>& c) {
    c.Field("panel", &SettingManager::panel);
    c.Field("bClose", &SettingManager::bClose);
    c.Field("bLanguage", &SettingManager::bLanguage);
    c.Field("bPrivacy", &SettingManager::bPrivacy);
    c.Field("bSound", &SettingManager::bSound);
    c.Field("bMusic", &SettingManager::bMusic);
    c.Field("bVibration", &SettingManager::bVibration);
    c.Field("consentPanel", &SettingManager::consentPanel);
    c.Field("bConsentClose", &SettingManager::bConsentClose);
    c.Field("tTitle", &SettingManager::tTitle);
    c.Field("tLanguage", &SettingManager::tLanguage);
    c.Field("tPrivacy", &SettingManager::tPrivacy);
    c.Field("tSound", &SettingManager::tSound);
    c.Field("tMusic", &SettingManager::tMusic);
    c.Field("tVibration", &SettingManager::tVibration);
    c.Field("tConsent", &SettingManager::tConsent);
    c.Field("onColor", &SettingManager::onColor);
    c.Field("offColor", &SettingManager::offColor);
}

void SettingManager::Start() {
    // Every text of the game follows the language; the panel's own texts are refreshed here.
    Texts::onLanguageChange().Subscribe(this, [this] { Refresh(); });
    // The inner lambda copies `action`, because `wire` and its parameters are gone by the time a
    // click arrives.
    auto wire = [this](engine::Ref<engine::Button>& b, void (SettingManager::*action)()) {
        if (b) b->onClick.AddListener(this, [this, action] { (this->*action)(); });
    };
    wire(bClose, &SettingManager::Hide);
    wire(bLanguage, &SettingManager::NextLanguage);
    wire(bSound, &SettingManager::ToggleSound);
    wire(bMusic, &SettingManager::ToggleMusic);
    wire(bVibration, &SettingManager::ToggleVibration);
    if (bPrivacy)
        bPrivacy->onClick.AddListener(this, [this] {
            if (consentPanel) consentPanel->SetActive(true);
        });
    if (bConsentClose)
        bConsentClose->onClick.AddListener(this, [this] {
            if (consentPanel) consentPanel->SetActive(false);
        });
    // Fills the labels at once, since the subscription above acts only on later language changes.
    Refresh();
}

void SettingManager::Show() {
    if (panel) panel->SetActive(true);
    // Reads the settings again, as they may have changed since the panel was last refreshed.
    Refresh();
}

void SettingManager::Hide() {
    // The consent screen is closed too, so it is not still open the next time the panel is shown.
    if (consentPanel) consentPanel->SetActive(false);
    if (panel) panel->SetActive(false);
}

const std::string& SettingManager::language() const {
    return Texts::Current();
}

void SettingManager::NextLanguage() {
    // No Refresh is needed here: Texts raises onLanguageChange, which calls the one subscribed in
    // Start.
    Texts::NextLanguage();
}

void SettingManager::Refresh() {
    QVDataManager* s = Settings();
    auto set = [](engine::Ref<engine::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    // Fills the "settings.switch" pattern with the label and the on or off word, and tints the
    // button to match. With sound stored as 0, `on` is false, so the text takes "settings.off" and
    // the button takes offColor.
    auto sw = [&](engine::Ref<engine::Text>& text, engine::Ref<engine::Button>& button, const char* label,
                  bool on) {
        set(text,
            Texts::Format("settings.switch", {{"label", Texts::Get(label)},
                                              {"state", Texts::Get(on ? "settings.on" : "settings.off")}}));
        if (button && button->graphic()) button->graphic()->color = on ? onColor : offColor;
    };
    set(tTitle, Texts::Get("settings.title"));
    set(tLanguage, Texts::Get("settings.language"));
    set(tPrivacy, Texts::Get("settings.privacy"));
    set(tConsent, Texts::Get("consent.text"));
    sw(tSound, bSound, "settings.sound", !s || s->GetSoundEffect());
    sw(tMusic, bMusic, "settings.music", !s || s->GetSoundMusic());
    sw(tVibration, bVibration, "settings.vibration", !s || s->GetVibration());
}

void SettingManager::ToggleSound() {
    if (QVDataManager* s = Settings()) s->ToggleSoundEffect();
    Refresh();
}

void SettingManager::ToggleMusic() {
    // The setting must be stored before RefreshMusic, which reads it back to choose between
    // playing and stopping. From a stored 1 the toggle writes 0, MusicAllowed turns false and the
    // music stops.
    if (QVDataManager* s = Settings()) s->ToggleSoundMusic();
    if (QVManager* qv = QVManager::instance.get(); qv && qv->soundManager())
        qv->soundManager()->RefreshMusic();
    Refresh();
}

void SettingManager::ToggleVibration() {
    if (QVDataManager* s = Settings()) s->ToggleVibration();
    // Felt only when vibration is now on: the manager checks the setting.
    if (QVManager* qv = QVManager::instance.get(); qv && qv->vibrationManager())
        qv->vibrationManager()->LightImpact(0.03f, "");
    Refresh();
}

ENGINE_REGISTER_CLASS(SettingManager);

}  // namespace Quovar::GameUtils

#include "services/setting_manager.h"

#include <array>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "services/qv_data_manager.h"
#include "services/sound_manager.h"
#include "services/vibration_manager.h"

namespace Quovar::GameUtils {
namespace {

struct PanelTexts {
    std::string code, title, language, privacy, sound, music, vibration, on, off, consent;
};

const std::array<PanelTexts, 2>& Languages() {
    static const std::array<PanelTexts, 2> texts = {{
        {"en", "Settings", "English", "Data privacy", "Sound effects", "Music", "Vibration", "ON", "OFF",
         "We keep your progress and settings on this device only. Level reports stay in a local file; "
         "nothing is sent anywhere."},
        {"fr", "Paramètres", "Français", "Confidentialité", "Effets sonores", "Musique", "Vibration", "OUI", "NON",
         "Ta progression et tes réglages restent sur cet appareil. Les rapports de niveau restent dans un "
         "fichier local ; rien n'est envoyé."},
    }};
    return texts;
}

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
    const std::string saved = engine::PlayerPrefs::GetString(LANGUAGE_KEY, "en");
    for (size_t i = 0; i < Languages().size(); ++i)
        if (Languages()[i].code == saved) _language = int(i);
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
    Refresh();
}

void SettingManager::Show() {
    if (panel) panel->SetActive(true);
    Refresh();
}

void SettingManager::Hide() {
    if (consentPanel) consentPanel->SetActive(false);
    if (panel) panel->SetActive(false);
}

const std::string& SettingManager::language() const { return Languages()[size_t(_language)].code; }

void SettingManager::NextLanguage() {
    _language = (_language + 1) % int(Languages().size());
    engine::PlayerPrefs::SetString(LANGUAGE_KEY, language());
    Refresh();
}

void SettingManager::Refresh() {
    const PanelTexts& t = Languages()[size_t(_language)];
    QVDataManager* s = Settings();
    auto set = [](engine::Ref<engine::Text>& text, const std::string& value) {
        if (text) text->text = value;
    };
    auto sw = [&](engine::Ref<engine::Text>& text, engine::Ref<engine::Button>& button, const std::string& label,
                  bool on) {
        set(text, label + ": " + (on ? t.on : t.off));
        if (button && button->graphic()) button->graphic()->color = on ? onColor : offColor;
    };
    set(tTitle, t.title);
    set(tLanguage, t.language);
    set(tPrivacy, t.privacy);
    set(tConsent, t.consent);
    sw(tSound, bSound, t.sound, !s || s->GetSoundEffect());
    sw(tMusic, bMusic, t.music, !s || s->GetSoundMusic());
    sw(tVibration, bVibration, t.vibration, !s || s->GetVibration());
}

void SettingManager::ToggleSound() {
    if (QVDataManager* s = Settings()) s->ToggleSoundEffect();
    Refresh();
}

void SettingManager::ToggleMusic() {
    if (QVDataManager* s = Settings()) s->ToggleSoundMusic();
    if (QVManager* qv = QVManager::instance.get(); qv && qv->soundManager()) qv->soundManager()->RefreshMusic();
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

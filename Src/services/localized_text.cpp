/*
 * Puts the current text of `key` into the Text beside it, once at creation and again at each
 * language change; an object without a Text logs an error and shows nothing.
 */
#include "services/localized_text.h"

#include "engine/base/log.h"
#include "engine/ui/text.h"
#include "services/texts.h"

namespace Quovar::GameUtils {

void LocalizedText::Awake() {
    QVBehaviour::Awake();
    Texts::onLanguageChange().Subscribe(this, [this] { Refresh(); });
    if (!GetComponent<engine::Text>())
        engine::Log::Error("[TEXTS] " + name() + " has a LocalizedText but no Text");
    Refresh();
}

void LocalizedText::Refresh() {
    if (engine::Text* t = GetComponent<engine::Text>()) t->text = Texts::Get(key);
}

ENGINE_REGISTER_CLASS(LocalizedText);

}  // namespace Quovar::GameUtils

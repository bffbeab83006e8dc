// LocalizedText: keeps the Text on its object showing the text of `key` in the chosen language, from its
// creation step on and at every change of language (services/texts.h).
#pragma once

#include <string>

#include "core/qv_behaviour.h"

namespace Quovar::GameUtils {

class LocalizedText : public QVBehaviour {
    ENGINE_CLASS(LocalizedText, QVBehaviour)

    std::string key;  // a key of the text tables; --check-content reports an empty or unknown one

    void Awake() override;
    void Refresh();

    static void Describe(engine::ClassBuilder<LocalizedText>& c) { c.Field("key", &LocalizedText::key); }
};

}  // namespace Quovar::GameUtils

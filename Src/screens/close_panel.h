// ClosePanel: a button that hides a panel (a sub-screen or a popup) when clicked.
#pragma once

#include "core/qv_behaviour.h"

namespace Quovar {

class ClosePanel : public QVBehaviour {
    ENGINE_CLASS(ClosePanel, QVBehaviour)

    engine::Ref<engine::GameObject> panel;  // the object to deactivate

    void Start() override;

    static void Describe(engine::ClassBuilder<ClosePanel>& c) { c.Field("panel", &ClosePanel::panel); }
};

}  // namespace Quovar

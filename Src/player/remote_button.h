// RemoteButton: an on-screen control standing for one remote button. Its clicks raise
// RemoveEvent.onPressButton with typeButton. The object also carries the UI Button.
#pragma once

#include "core/qv_behaviour.h"
#include "player/type_remote_button.h"

namespace Quovar {

class RemoteButton : public QVBehaviour {
    ENGINE_CLASS(RemoteButton, QVBehaviour)

    TypeRemoteButton typeButton = TypeRemoteButton::None;

    void Start() override;
    void Press();  // what a click does

    static void Describe(engine::ClassBuilder<RemoteButton>& c) { c.Field("typeButton", &RemoteButton::typeButton); }
};

}  // namespace Quovar

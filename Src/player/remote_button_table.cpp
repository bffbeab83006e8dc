#include "player/remote_button_table.h"

#include "player/button_action.h"

namespace Quovar {

const std::vector<RemoteButtonDef>& RemoteButtonTable() {
    using T = TypeRemoteButton;
    using A = ButtonAction;
    static const std::vector<RemoteButtonDef> table = {
        {T::Swap, "Swap", nullptr, &A::SwapButton},       {T::Power, "Power", nullptr, &A::PowerButton},
        {T::Plus, "Plus", "Grow", &A::PlusButton},        {T::Minus, "Minus", "Shrink", &A::MinusButton},
        {T::Sound, "Sound", nullptr, &A::SoundOffButton}, {T::One, "One", nullptr, &A::OneButton},
        {T::Two, "Two", nullptr, &A::TwoButton},          {T::Three, "Three", nullptr, &A::ThreeButton},
        {T::Four, "Four", nullptr, &A::FourButton},       {T::Five, "Five", nullptr, &A::FiveButton},
        {T::Six, "Six", nullptr, &A::SixButton},          {T::Seven, "Seven", nullptr, &A::SevenButton},
        {T::Eight, "Eight", nullptr, &A::EightButton},    {T::Nine, "Nine", nullptr, &A::NineButton},
    };
    return table;
}

const RemoteButtonDef* FindRemoteButton(TypeRemoteButton button) {
    for (const RemoteButtonDef& row : RemoteButtonTable())
        if (row.button == button) return &row;
    return nullptr;
}

}  // namespace Quovar

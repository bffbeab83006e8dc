/*
 * Ties each remote button flag to its name, optional press sound and action in one static list,
 * and looks rows up by flag. The list is built on the first call and shared afterwards, so the row
 * pointers handed out stay valid while the program runs.
 */
#include "player/remote_button_table.h"

#include "player/button_action.h"

namespace Quovar {

const std::vector<RemoteButtonDef>& RemoteButtonTable() {
    using T = TypeRemoteButton;
    using A = ButtonAction;
    static const std::vector<RemoteButtonDef> table = {
        {T::Swap, "Swap", std::nullopt, &A::SwapButton},
        {T::Power, "Power", std::nullopt, &A::PowerButton},
        {T::Plus, "Plus", GameClip::Grow, &A::PlusButton},
        {T::Minus, "Minus", GameClip::Shrink, &A::MinusButton},
        {T::Sound, "Sound", std::nullopt, &A::SoundOffButton},
        {T::One, "One", std::nullopt, &A::OneButton},
        {T::Two, "Two", std::nullopt, &A::TwoButton},
        {T::Three, "Three", std::nullopt, &A::ThreeButton},
        {T::Four, "Four", std::nullopt, &A::FourButton},
        {T::Five, "Five", std::nullopt, &A::FiveButton},
        {T::Six, "Six", std::nullopt, &A::SixButton},
        {T::Seven, "Seven", std::nullopt, &A::SevenButton},
        {T::Eight, "Eight", std::nullopt, &A::EightButton},
        {T::Nine, "Nine", std::nullopt, &A::NineButton},
    };
    return table;
}

// Compares whole values, not bits: Plus and Minus together (8 | 16 = 24) equal no row and give
// null.
const RemoteButtonDef* FindRemoteButton(TypeRemoteButton button) {
    for (const RemoteButtonDef& row : RemoteButtonTable())
        if (row.button == button) return &row;
    return nullptr;
}

}  // namespace Quovar

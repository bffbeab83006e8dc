// TypeRemoteButton: the fourteen buttons of the remote as flags; a set of buttons is their bitwise OR.
// Bits 0 (1) and 9 (512) name no button. Stored sets hold these exact values.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/math/flags.h"
#include "engine/object/class_info.h"

namespace Quovar {

enum class TypeRemoteButton : int {
    None = 0,
    Swap = 2,
    Power = 4,
    Plus = 8,
    Minus = 16,
    Sound = 32,
    One = 64,
    Two = 128,
    Three = 256,
    Four = 1024,
    Five = 2048,
    Six = 4096,
    Seven = 8192,
    Eight = 16384,
    Nine = 32768,
};

// Sets of buttons, and membership: HasFlag(set, b) when every bit of `b` is in `set`. None is a member of
// every set.
ENGINE_FLAG_ENUM(TypeRemoteButton)

// The fourteen buttons in value order.
const std::vector<TypeRemoteButton>& AllRemoteButtons();
// "Swap", "Power", ... "Nine"; "None" for None; a combination gives its names joined by ", ".
std::string ToString(TypeRemoteButton b);
// The button named `name` ("Swap"...), or None when no button has that name.
TypeRemoteButton RemoteButtonFromName(std::string_view name);

}  // namespace Quovar

template <>
struct engine::EnumNames<Quovar::TypeRemoteButton> {
    static const std::vector<std::pair<std::string, long long>>& Get();
    static constexpr bool flags = true;
};

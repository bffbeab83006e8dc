#include "player/type_remote_button.h"

namespace Quovar {

const std::vector<TypeRemoteButton>& AllRemoteButtons() {
    using T = TypeRemoteButton;
    static const std::vector<TypeRemoteButton> all = {T::Swap, T::Power, T::Plus,  T::Minus, T::Sound,
                                                      T::One,  T::Two,   T::Three, T::Four,  T::Five,
                                                      T::Six,  T::Seven, T::Eight, T::Nine};
    return all;
}

std::string ToString(TypeRemoteButton b) {
    if (b == TypeRemoteButton::None) return "None";
    std::string out;
    for (auto& [name, value] : engine::EnumNames<TypeRemoteButton>::Get()) {
        if (value == 0 || !HasFlag(b, TypeRemoteButton(value))) continue;
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out.empty() ? std::to_string(int(b)) : out;
}

TypeRemoteButton RemoteButtonFromName(std::string_view name) {
    for (auto& [n, value] : engine::EnumNames<TypeRemoteButton>::Get())
        if (n == name) return TypeRemoteButton(value);
    return TypeRemoteButton::None;
}

}  // namespace Quovar

const std::vector<std::pair<std::string, long long>>& engine::EnumNames<Quovar::TypeRemoteButton>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = {
        {"None", 0},      {"Swap", 2},      {"Power", 4},     {"Plus", 8},     {"Minus", 16},
        {"Sound", 32},    {"One", 64},      {"Two", 128},     {"Three", 256},  {"Four", 1024},
        {"Five", 2048},   {"Six", 4096},    {"Seven", 8192},  {"Eight", 16384}, {"Nine", 32768}};
    return names;
}

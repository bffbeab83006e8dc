/*
 * Derives the button list, the text form and the engine's name table from RemoteButtonTable, so a
 * row added there reaches all three. Both lists are built once, on first use.
 */
#include "player/type_remote_button.h"

#include "player/remote_button_table.h"

namespace Quovar {

const std::vector<TypeRemoteButton>& AllRemoteButtons() {
    static const std::vector<TypeRemoteButton> all = [] {
        std::vector<TypeRemoteButton> out;
        for (const RemoteButtonDef& row : RemoteButtonTable())
            out.push_back(row.button);
        return out;
    }();
    return all;
}

std::string ToString(TypeRemoteButton b) {
    if (b == TypeRemoteButton::None) return "None";
    std::string out;
    for (const RemoteButtonDef& row : RemoteButtonTable()) {
        if (!HasFlag(b, row.button)) continue;
        if (!out.empty()) out += ", ";
        out += row.name;
    }
    // Bits that name no button vanish beside one that does: 9 gives "Plus", while 1 alone gives
    // "1".
    return out.empty() ? std::to_string(int(b)) : out;
}

// Matches one exact name, case included; joined text such as "Plus, Minus" gives None.
TypeRemoteButton RemoteButtonFromName(std::string_view name) {
    for (const RemoteButtonDef& row : RemoteButtonTable())
        if (row.name == name) return row.button;
    return TypeRemoteButton::None;
}

}  // namespace Quovar

const std::vector<std::pair<std::string, long long>>& engine::EnumNames<Quovar::TypeRemoteButton>::Get() {
    static const std::vector<std::pair<std::string, long long>> names = [] {
        // None has no row in the table, so it is added here.
        std::vector<std::pair<std::string, long long>> out = {{"None", 0}};
        for (const Quovar::RemoteButtonDef& row : Quovar::RemoteButtonTable())
            out.emplace_back(row.name, static_cast<long long>(row.button));
        return out;
    }();
    return names;
}

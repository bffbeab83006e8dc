// Recovery of a store found damaged or foreign: files moved or copied aside (never deleted), journals
// checked on copies before SQLite may replay them, folders that cannot keep the store, and stored
// values the game cannot use. Prefs internals; every case is one error line that names the files.
#pragma once

#include <string>

#include "engine/prefs/internal/prefs_state.h"

namespace engine::prefs {

// Opens the store at `path` into `s`, recovering whatever damage it finds there. False when the store
// had to be kept in memory (`s` then says why).
bool OpenFile(PrefsState& s, const std::string& path);

// The folder cannot take the store: said now, with what to do, and again at exit if anything changed.
void UseMemoryCannotSave(PrefsState& s, const std::string& raw, const std::string& extra = "");

// A stored value as a message shows it: "the integer 7", "the text \"7\"" (cut after 40 bytes).
std::string Described(const Value& v);

// One error line for a stored value the game cannot use, with what happens to it and where it is kept:
// the store is copied aside once a run before the next write of the key can replace the value.
void ReportUnusable(PrefsState& s, const std::string& key, const std::string& what,
                    const std::string& effect);

}  // namespace engine::prefs

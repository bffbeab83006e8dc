/*
 * Turns text keys into words for the chosen language, falling back to English and then to the key
 * itself. Lookups share one state: the chosen code and each table are read lazily and kept until a
 * reset, so a later lookup touches neither preferences nor content. Changing the language updates
 * that state and the preferences before listeners run, so they can fetch their texts again at
 * once.
 */
#include "services/texts.h"

#include <map>
#include <optional>
#include <set>

#include "core/stored_keys.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/content/resources.h"
#include "engine/prefs/prefs.h"
#include "engine/world/instantiate.h"
#include "player/type_remote_button.h"

namespace Quovar::GameUtils {
namespace {

using Table = std::map<std::string, std::string>;

struct State {
    std::optional<std::string> current;
    std::map<std::string, Table> tables;                     // by table name, loaded at first use
    std::set<std::pair<std::string, std::string>> reported;  // (table, key) already logged
    engine::Event<> onChange;
};

// Built at the first call, so code that runs during static initialisation can use it whatever the
// order of the source files.
State& S() {
    static State s;
    return s;
}

// Exists only for its initialiser, which registers the reset before any text is asked for.
[[maybe_unused]] const bool textsReset = engine::OnResetClassState(&Texts::Reset);

// The result points into the static language list, so it stays valid and callers may compare
// languages by address.
const Texts::Language* Find(const std::string& code) {
    for (const Texts::Language& l : Texts::Languages())
        if (l.code == code) return &l;
    return nullptr;
}

// A table as the game can use it: text values only; the checker reports the rest in detail.
const Table& LoadTable(const std::string& name) {
    auto it = S().tables.find(name);
    if (it != S().tables.end()) return it->second;
    Table table;
    engine::Json json = engine::Resources::LoadJson(Texts::FOLDER + name);
    if (json.is_object()) {
        // Empty texts and keys starting with "//" are left out, so a lookup treats them as missing
        // and falls back.
        for (auto& [key, value] : json.items())
            if (value.is_string() && !value.get<std::string>().empty() && key.rfind("//", 0) != 0)
                table[key] = value.get<std::string>();
    } else {
        engine::Log::Error("[TEXTS] " + Texts::FOLDER + name + " is not a table of texts; " +
                           (name == Texts::Languages().front().table ? "keys show as they are"
                                                                     : "its texts show in English"));
    }
    // A table that failed to load is stored too, as an empty one, so its error is logged once and
    // not at each lookup. Map entries don't move when others are added, so the returned reference
    // holds until Reset.
    return S().tables.emplace(name, std::move(table)).first->second;
}

void ReportOnce(const std::string& table, const std::string& key, const std::string& message) {
    if (S().reported.insert({table, key}).second) engine::Log::Error(message);
}

}  // namespace

const std::vector<Texts::Language>& Texts::Languages() {
    static const std::vector<Language> languages = {{"en", "English"}, {"fr", "French"}};
    return languages;
}

const std::string& Texts::Current() {
    State& s = S();
    if (!s.current) {
        std::string stored = engine::Prefs::GetString(StoredKeys::LANGUAGE, Languages().front().code);
        if (!Find(stored)) {
            engine::Log::Error("[TEXTS] the stored language \"" + stored + "\" is unknown; showing English");
            stored = Languages().front().code;
        }
        // Only the memory is corrected: an unknown stored code stays in the preferences until
        // SetLanguage writes over it.
        s.current = stored;
    }
    return *s.current;
}

void Texts::SetLanguage(const std::string& code) {
    if (!Find(code)) {
        engine::Log::Error("[TEXTS] no language \"" + code + "\"; the language stays " + Current());
        return;
    }
    S().current = code;
    engine::Prefs::SetString(StoredKeys::LANGUAGE, code);
    // Raised even when the code equals the current one.
    S().onChange.Invoke();
}

void Texts::NextLanguage() {
    const auto& all = Languages();
    size_t i = 0;
    while (i < all.size() && all[i].code != Current())
        ++i;
    // With two languages, "fr" is at index 1 and (1 + 1) % 2 = 0 gives "en".
    SetLanguage(all[(i + 1) % all.size()].code);
}

std::string Texts::Get(const std::string& key) {
    const Language& english = Languages().front();
    const Language* chosen = Find(Current());
    if (chosen && chosen != &english) {
        const Table& table = LoadTable(chosen->table);
        if (auto it = table.find(key); it != table.end()) return it->second;
    }
    const Table& fallback = LoadTable(english.table);
    if (auto it = fallback.find(key); it != fallback.end()) {
        if (chosen && chosen != &english)
            ReportOnce(chosen->table, key,
                       "[TEXTS] " + FOLDER + chosen->table + " has no text \"" + key +
                           "\"; showing the English one");
        return it->second;
    }
    // A key absent from both tables is reported under the English one only.
    ReportOnce(english.table, key,
               "[TEXTS] " + FOLDER + english.table + " has no text \"" + key + "\"; showing the key");
    return key;
}

std::string Texts::Format(const std::string& key,
                          const std::vector<std::pair<std::string, std::string>>& args) {
    std::string text = Get(key);
    // Arguments apply in order over the whole text, so a value holding a later argument's mark has
    // it replaced as well.
    for (const auto& [name, value] : args) {
        const std::string mark = "{" + name + "}";
        // The search resumes after the inserted value, so a value containing its own mark can't
        // loop forever. In "Closes in {n}" the mark is at 10; with "3" put in, the search goes on
        // from 11.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

engine::Event<>& Texts::onLanguageChange() {
    return S().onChange;
}

const std::vector<std::string>& Texts::CodeKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {
            // clang-format off
            "settings.title", "settings.language", "settings.privacy", "settings.sound", "settings.music",
            "settings.vibration", "settings.on", "settings.off", "settings.switch", "consent.text",
            "advert.closesIn", "advert.rewardIn", "advert.rewardEarned",
            // the screens: locked buttons, level numbers, each button's name and what it does
            "lock.level", "lock.boss", "lock.sono", "lock.later", "level.number", "level.boss", "power.prize",
            "teach.aim", "teach.power", "teach.button", "win.skipped.title", "win.skipped.message",
            // clang-format on
        };
        // Derived from the button list, so a new button's two keys join without an edit here.
        for (TypeRemoteButton b : AllRemoteButtons()) {
            k.push_back("button." + ToString(b) + ".name");
            k.push_back("button." + ToString(b) + ".what");
        }
        return k;
    }();
    return keys;
}

void Texts::Reset() {
    State& s = S();
    s.current.reset();
    s.tables.clear();
    s.reported.clear();
    // Listeners are dropped as well, so they must subscribe again after a reset. The stored
    // preference is kept, and the next Current reads it back.
    s.onChange.Clear();
}

}  // namespace Quovar::GameUtils

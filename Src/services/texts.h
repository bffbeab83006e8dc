// Texts: every word the game shows, looked up by key in the table of the chosen language. The tables
// are content, one JSON object of key -> text per language under "Texts/" ("Texts/English",
// "Texts/French"); English is the fallback. The chosen language persists under "QV_LANGUAGE" (its
// code, "en" or "fr"). A key missing from the chosen table shows its English text, one missing from
// English shows the key itself; either is logged once as an error. `zapper --check-content` reports
// every key the content or the code uses that a table lacks (checks/texts_check.h).
//
//   tLabel->text = GameUtils::Texts::Get("win.next");
//   GameUtils::Texts::Format("advert.closesIn", {{"n", "3"}});   // "Closes in {n}" -> "Closes in 3"
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/object/event.h"

namespace Quovar::GameUtils {

class Texts {
public:
    struct Language {
        std::string code;   // stored under StoredKeys::LANGUAGE
        std::string table;  // "Texts/" + table is the content path
    };
    static inline const std::string FOLDER = "Texts/";

    // English first: it is the fallback table.
    static const std::vector<Language>& Languages();
    // The chosen language's code, read from the store at first use (an unknown stored code gives
    // English, with an error line).
    static const std::string& Current();
    // Stores the code and tells every listener; an unknown code is refused with an error line.
    static void SetLanguage(const std::string& code);
    // The language after the current one, wrapping around.
    static void NextLanguage();

    static std::string Get(const std::string& key);
    // Get, then every "{name}" replaced by its value.
    static std::string Format(const std::string& key,
                              const std::vector<std::pair<std::string, std::string>>& args);

    // Raised after every change of language.
    static engine::Event<>& onLanguageChange();

    // Every key the code asks for (the content's keys are found in its files).
    static const std::vector<std::string>& CodeKeys();

    // Forgets the loaded tables and the chosen language (class-wide state, reset between worlds).
    static void Reset();
};

}  // namespace Quovar::GameUtils

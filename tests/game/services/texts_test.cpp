// The text tables: lookup in the chosen language with English as the fallback, the stored choice, and the
// content check that reports every used key a table lacks.
#include <filesystem>
#include <fstream>

#include "checks/texts_check.h"
#include "engine/base/log.h"
#include "engine/base/paths.h"
#include "services/texts.h"
#include "support/content_root.h"
#include "support/game_fixture.h"

using engine::LogLevel;
using Quovar::GameUtils::CheckTexts;
using Quovar::GameUtils::Texts;

namespace {

// Tables are written by each test and not by the fixture, so a test can choose to leave French out
// or to store a language before the first lookup.
class TextsTest : public testing_support::GameFixture {
protected:
    void Write(const std::string& path, const std::string& text) { content.Write(path, text); }
    // The tables differ in two ways on purpose: French has no "only.english" at all, and its
    // "blank" is an empty string. Both must end in the English text, so filling either gap would
    // empty the tests below of their point.
    void WriteTables() {
        Write("Texts/English.json", R"({"//": "note", "win.next": "NEXT", "only.english": "Only English",
                                        "advert.closesIn": "Closes in {n}", "blank": "Blank"})");
        Write("Texts/French.json",
              R"({"win.next": "SUIVANT", "advert.closesIn": "Fermeture dans {n}", "blank": ""})");
    }
    testing_support::ContentRoot content;
};

TEST_F(TextsTest, AKeyMissingFromFrenchShowsItsEnglishTextWithOneErrorLine) {
    WriteTables();
    // Capturing starts before the first lookup, so the zero count further down covers every lookup
    // that found its text.
    engine::LogCapture log;
    EXPECT_EQ(Texts::Current(), "en");
    EXPECT_EQ(Texts::Get("win.next"), "NEXT");
    int changes = 0;
    Texts::onLanguageChange().Subscribe([&] { ++changes; });
    Texts::SetLanguage("fr");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(engine::Prefs::GetString("QV_LANGUAGE"), "fr");
    EXPECT_EQ(Texts::Get("win.next"), "SUIVANT");
    EXPECT_EQ(Texts::Format("advert.closesIn", {{"n", "3"}}), "Fermeture dans 3");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // One lookup that falls back: the key, the text it must give and the error line it must leave.
    struct Case {
        const char* key;
        const char* shown;
        const char* logged;
    };
    // French lacks the first key and holds the second as an empty string, so both give English and
    // the error names French. The third is in neither table, so the key itself is shown and the
    // error names English.
    for (Case c : {Case{"only.english", "Only English", "[TEXTS] Texts/French has no text \"only.english\""},
                   Case{"blank", "Blank", "[TEXTS] Texts/French has no text \"blank\""},
                   Case{"nowhere", "nowhere", "[TEXTS] Texts/English has no text \"nowhere\""}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Texts::Get(c.key), c.shown);
        // The repeat is deliberate: a second lookup of the same key must not add a second error
        // line.
        EXPECT_EQ(Texts::Get(c.key), c.shown);
        EXPECT_EQ(log.Count(LogLevel::Error, c.logged), 1) << "once, however often it is asked for";
    }

    Texts::SetLanguage("de");  // no such table: refused, nothing changes
    EXPECT_EQ(Texts::Current(), "fr");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no language \"de\""), 1);
    // The refused "de" left French current, so one step on from there comes to English.
    Texts::NextLanguage();
    EXPECT_EQ(Texts::Current(), "en");
}

TEST_F(TextsTest, TheStoredChoiceIsReadAtFirstUseAndAnUnknownOneGivesEnglish) {
    WriteTables();
    engine::Prefs::SetString("QV_LANGUAGE", "fr");
    EXPECT_EQ(Texts::Get("win.next"), "SUIVANT");
    // The choice is read once, at first use. Without this reset the "xx" stored next would not be
    // looked at.
    Texts::Reset();
    engine::Prefs::SetString("QV_LANGUAGE", "xx");
    engine::LogCapture log;
    EXPECT_EQ(Texts::Get("win.next"), "NEXT");
    EXPECT_EQ(log.Count(LogLevel::Error, "the stored language \"xx\" is unknown"), 1);
}

TEST_F(TextsTest, AMissingTableShowsEnglishAndTheCheckReportsIt) {
    // French is chosen but its table is never written, so the lookup has to cope with a whole file
    // that is absent, not just a key.
    Write("Texts/English.json", R"({"win.next": "NEXT"})");
    engine::Prefs::SetString("QV_LANGUAGE", "fr");
    engine::LogCapture log;
    EXPECT_EQ(Texts::Get("win.next"), "NEXT");
    EXPECT_GE(log.Count(LogLevel::Error, "Texts/French is not a table of texts"), 1);
    bool reported = false;
    for (const std::string& p : CheckTexts(content.path()))
        reported |= p.find("Texts/French.json is missing") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(TextsTest, TheCheckReportsEveryUsedKeyATableLacks) {
    WriteTables();
    // A uses a key both tables have, B one that only English has, C gives no key, and D names its
    // keys in a list, where "card.title" is in neither table.
    Write("Scenes/Main.json", R"({"roots": [{"name": "A", "components": [
        {"type": "Text", "text": "x"}, {"type": "LocalizedText", "key": "win.next"}],
        "children": [{"name": "B", "components": [{"type": "LocalizedText", "key": "only.english"}]},
                     {"name": "C", "components": [{"type": "LocalizedText"}]},
                     {"name": "D", "components": [{"type": "AdvertCard", "titles": ["win.next", "card.title"]}]}]}]})");
    std::vector<std::string> problems = CheckTexts(content.path());
    // Matches on a fragment, so the order of the problems and the rest of their wording may change
    // freely.
    auto has = [&](const std::string& fragment) {
        for (const std::string& p : problems)
            if (p.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Texts/French.json has no text \"only.english\" (used by Scenes/Main.json)"));
    EXPECT_TRUE(has("Texts/English.json has no text \"card.title\" (used by Scenes/Main.json)"));
    EXPECT_TRUE(has("Scenes/Main.json: a LocalizedText has no \"key\""));
    EXPECT_TRUE(has("Texts/French.json: \"blank\" is not a text"));
    // No component above uses this key, so the report shows that keys asked for by the code are
    // checked too.
    EXPECT_TRUE(has("Texts/English.json has no text \"settings.title\" (used by the code)"));
    // Used by both A and D and present in both tables, so no problem may mention it.
    EXPECT_FALSE(has("\"win.next\""));
}

// Each problem is added as a failure of its own, so one run lists them all.
TEST(ShippedTexts, EveryKeyTheContentAndTheCodeUseIsInBothTables) {
    const std::string root = engine::Paths::ResourcesDir();  // the shipped content, set by the test main
    for (const std::string& p : CheckTexts(root))
        ADD_FAILURE() << p;
}

}  // namespace

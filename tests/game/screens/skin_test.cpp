// The skin screen and its store, on the shipped main scene: the grid on a fresh install, choosing an
// unlocked skin, unlocking through a tile's advert or the random unlock, and the character it dresses.
#include <set>
#include <string>

#include "core/resources_manager.h"
#include "engine/base/log.h"
#include "engine/prefs/prefs.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "player/button_id.h"
#include "player/character.h"
#include "player/player.h"
#include "player/power_menu.h"
#include "screens/menu_home.h"
#include "screens/r_skin_button.h"
#include "screens/skin.h"
#include "screens/skin_button.h"
#include "screens/skin_menu.h"
#include "screens/skin_module.h"
#include "screens/sm_unlock_random.h"
#include "services/ads_manager.h"
#include "support/main_scene.h"

using engine::Prefs;
using Quovar::Game;
using Quovar::SkinModule;
using Quovar::TypeRemoteButton;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;

namespace {

// The helpers look up the screen, a tile or the worn character anew at each call, since choosing
// another skin replaces the character. A test that needs the earlier object keeps its own pointer.
class SkinTest : public testing_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // The mode is static, so it is set for each test after the base setup. Instant grants the
        // reward without a wait; a test that needs a refusal changes the mode itself.
        AdsManager::mode = AdsMode::Instant;
    }

    // Goes through the home menu instead of searching for an active object, so it also answers
    // after the screen has been closed. The cast is unchecked and relies on menuHome being a
    // MenuHome.
    Quovar::SMUnlockRandom* screen() {
        auto* home = static_cast<Quovar::MenuHome*>(game->menuHome.get());
        return home->menuSkin->GetComponent<Quovar::SMUnlockRandom>();
    }
    // The assertion ties the tests to the six shipped skins. Being fatal only inside this helper,
    // it returns from Open and not from the test that called it.
    void Open() {
        Tap("bSkin");
        Frames(1);  // the tiles' own start step
        ASSERT_EQ(screen()->skinsBtn.size(), 6u);
    }
    // Returns null for a key without a tile. Locked and Highlighted use the result at once, so
    // they take only keys that are on the screen, and only after it was opened.
    Quovar::SkinButton* Tile(const std::string& key) {
        for (auto& tile : screen()->skinsBtn)
            if (tile->data->key == key) return tile.get();
        return nullptr;
    }
    bool Locked(const std::string& key) { return Tile(key)->iLock->activeSelf(); }
    // Two signs must agree: the active colour, and a select button that takes no click. A tile
    // with only one of them does not count as highlighted.
    bool Highlighted(const std::string& key) {
        Quovar::SkinButton* t = Tile(key);
        return t->iSelect->color == t->colorActive && !t->bSelect->interactable;
    }
    Quovar::Character* Worn() { return Quovar::QVBehaviour::PLAYER->character.get(); }
    // Asks the module and not the tiles, so it works with the screen closed. The set makes
    // comparisons independent of the catalogue's order.
    std::set<std::string> UnlockedKeys() {
        std::set<std::string> out;
        for (auto& s : SkinModule::Instance()->skins)
            if (SkinModule::IsSkinUnlocked(s->key)) out.insert(s->key);
        return out;
    }
};

TEST_F(SkinTest, AFreshInstallShowsEverySkinWithTheFirstOneSelected) {
    // Has to be checked before the screen opens, because opening it writes skin keys to the store.
    EXPECT_FALSE(Prefs::HasKey("SKIN"));
    Open();
    EXPECT_EQ(game->state(), Game::States::Home);  // opening the screen changes no state

    // Six skins make three rows of 355 units, hung from the top of the area.
    auto* content = screen()->_content.get();
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 0);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 1065);
    // Two tiles share a row, so 6 / 2 = 3 rows and 3 * 355 = 1065. The position is minus half the
    // height, -1065 / 2 = -532.5, which puts the top edge of the content at the top of the area.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -532.5f);

    EXPECT_EQ(SkinModule::GetCurrentSkinKey(), "Default");
    EXPECT_EQ(Prefs::GetInt("SKINDefault"), 1);  // the first skin says so in the store
    EXPECT_TRUE(Highlighted("Default"));
    struct Look {
        const char* key;
        bool locked;
    };
    // Wood is owned: unlocked from the start, never behind an advert.
    for (Look l : {Look{"Gold", true}, Look{"Neon", true}, Look{"Camo", true}, Look{"Candy", true},
                   Look{"Wood", false}}) {
        SCOPED_TRACE(l.key);
        // bReward belongs to RSkinButton and not to the base tile, hence the cast. The advert
        // button shows exactly while the tile is locked, and the select button takes clicks
        // exactly while it is not.
        auto* tile = static_cast<Quovar::RSkinButton*>(Tile(l.key));
        EXPECT_EQ(tile->iLock->activeSelf(), l.locked);
        EXPECT_EQ(tile->bReward->gameObject()->activeSelf(), l.locked);
        EXPECT_EQ(tile->bSelect->interactable, !l.locked);
        // Wood is unlocked yet keeps the plain colour: being unlocked and being selected are
        // separate states.
        EXPECT_EQ(tile->iSelect->color, engine::Color::white());
        EXPECT_EQ(tile->iSkin->sprite.get(), tile->data->sprite.get());
    }
    EXPECT_TRUE(engine::UI::FindControl("bUnlockRandom"));
}

TEST_F(SkinTest, ChoosingAnUnlockedSkinStoresItAndDressesTheCharacterWithItsKeysRestyled) {
    Open();
    Tap("bSkinWood");
    // One tap leaves three entries: SKIN holds the chosen key, SKIN followed by the key marks that
    // skin as unlocked, and LASTSKIN1 holds the key too.
    EXPECT_EQ(Prefs::GetString("SKIN"), "Wood");
    EXPECT_EQ(Prefs::GetInt("SKINWood"), 1);
    EXPECT_EQ(Prefs::GetString("LASTSKIN1"), "Wood");
    EXPECT_TRUE(Highlighted("Wood"));
    EXPECT_FALSE(Highlighted("Default"));
    EXPECT_TRUE(Tile("Default")->bSelect->interactable);

    Quovar::Character* worn = Worn();
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->name(), "Wood");
    // Eight frames at 60 a second are about 0.13 s, just past the tenth of a second; checking
    // sooner would find the keys not yet restyled.
    Frames(8);  // unlocked keys turn active a tenth of a second after the change
    for (auto* key : worn->GetComponentsInChildren<Quovar::ButtonId>()) {
        // A new player owns only Swap and Power. The comparison works both ways: these two must
        // share the active material, and every other key must not.
        bool owned = key->id == TypeRemoteButton::Swap || key->id == TypeRemoteButton::Power;
        EXPECT_EQ(key->GetComponent<engine::MeshRenderer>()->sharedMaterial() == worn->matActiveButton.get(),
                  owned)
            << Quovar::ToString(key->id);
    }

    Tap("bSkinWood");  // the selected tile takes no click: the character is not rebuilt
    // Compares addresses, because a rebuilt character would carry the same name and pass a check
    // by name.
    EXPECT_EQ(Worn(), worn);
}

TEST_F(SkinTest, ATileAdvertUnlocksAndSelectsItsSkinOnlyWithTheReward) {
    Open();
    // The refusal comes first and on the same tile, so the second half also shows that a skipped
    // advert leaves the tile able to earn its skin later.
    AdsManager::mode = AdsMode::Skip;
    Tap("bRewardGold");
    Frames(2);
    EXPECT_TRUE(Locked("Gold"));
    // Stricter than reading 0: the refused advert must not even create the entry.
    EXPECT_FALSE(Prefs::HasKey("SKINGold"));
    EXPECT_EQ(Worn()->name(), "Default");

    AdsManager::mode = AdsMode::Instant;
    Tap("bRewardGold");
    Frames(2);
    EXPECT_FALSE(Locked("Gold"));
    EXPECT_FALSE(static_cast<Quovar::RSkinButton*>(Tile("Gold"))->bReward->gameObject()->activeSelf());
    EXPECT_TRUE(Highlighted("Gold"));
    EXPECT_EQ(Prefs::GetString("SKIN"), "Gold");
    EXPECT_EQ(Worn()->name(), "Gold");
}

TEST_F(SkinTest, TheRandomUnlockOffersOnlyLockedSkinsUntilNoneIsLeft) {
    Open();
    std::set<std::string> unlockedByRandom;
    // Of six skins Default and Wood are already unlocked, which leaves four draws.
    for (int i = 0; i < 4; ++i) {
        // Read before the tap, because the unlock replaces the offer with the next locked skin, or
        // with null after the last.
        Quovar::Skin* offered = screen()->_toUnlock.get();
        ASSERT_NE(offered, nullptr);
        ASSERT_FALSE(SkinModule::IsSkinUnlocked(offered->key)) << offered->key;
        Tap("bUnlockRandom");
        Frames(2);
        EXPECT_EQ(Prefs::GetString("SKIN"), offered->key);
        EXPECT_EQ(Worn()->name(), offered->key);
        EXPECT_TRUE(Highlighted(offered->key));
        unlockedByRandom.insert(offered->key);
    }
    // Four taps giving four different keys prove that no skin was offered twice; a repeat would
    // leave the set smaller.
    EXPECT_EQ(unlockedByRandom, (std::set<std::string>{"Gold", "Neon", "Camo", "Candy"}));
    EXPECT_EQ(screen()->_toUnlock.get(), nullptr);
    EXPECT_FALSE(engine::UI::FindControl("bUnlockRandom"));
    EXPECT_EQ(SkinModule::GetSkinUnlockedCount(), 6);
}

// An odd catalogue rounds its rows up: five skins take three rows of 355 units, hung from the top.
TEST_F(SkinTest, FiveSkinsMakeThreeRowsHungFromTheTop) {
    // The catalogue must shrink before the first opening, when the tiles are made. Open() is not
    // used here because it insists on six tiles. Five skins give (5 + 1) / 2 = 3 rows, the same
    // height as six.
    SkinModule::Instance()->skins.pop_back();
    ASSERT_EQ(SkinModule::Instance()->skins.size(), 5u);
    Tap("bSkin");
    Frames(1);
    auto* content = screen()->_content.get();
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 0);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 1065);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, -532.5f);
    EXPECT_EQ(screen()->skinsBtn.size(), 5u);
    // The empty place in the last row gets no filler object.
    EXPECT_EQ(content->transform()->childCount(), 5);
}

TEST_F(SkinTest, TheRandomUnlockWithoutTheRewardUnlocksNothing) {
    Open();
    const std::set<std::string> before = UnlockedKeys();
    Quovar::Skin* offered = screen()->_toUnlock.get();
    ASSERT_NE(offered, nullptr);
    // Both modes run against the same offer: the first refusal must leave everything as it was, or
    // the second pass would start from a different state.
    for (AdsMode mode : {AdsMode::Skip, AdsMode::None}) {
        AdsManager::mode = mode;
        Tap("bUnlockRandom");
        Frames(2);
        EXPECT_EQ(UnlockedKeys(), before) << Quovar::GameUtils::AdsModeName(mode);
        EXPECT_FALSE(Prefs::HasKey("SKIN" + offered->key));
        EXPECT_TRUE(Locked(offered->key));
        EXPECT_EQ(Worn()->name(), "Default");
        EXPECT_EQ(SkinModule::GetCurrentSkinKey(), "Default");
        EXPECT_EQ(screen()->_toUnlock.get(), offered) << "the button keeps its drawn skin";
        EXPECT_TRUE(engine::UI::FindControl("bUnlockRandom"));
    }
}

TEST_F(SkinTest, BackClosesTheScreenAfterTheAdvertAndReopeningKeepsTheTiles) {
    Open();
    Tap("bRewardNeon");
    Frames(2);
    Tap("bCloseSkin");
    Frames(2);
    EXPECT_FALSE(screen()->gameObject()->activeSelf());
    EXPECT_EQ(game->state(), Game::States::Home);
    Tap("bSkin");
    Frames(2);
    // Six children and not twelve: reopening must not add a second set of tiles.
    EXPECT_EQ(screen()->_content->transform()->childCount(), 6);
    EXPECT_TRUE(Highlighted("Neon"));
}

TEST_F(SkinTest, AStoredKeyNamingNoSkinFallsBackToTheFirstSkin) {
    Prefs::SetString("SKIN", "Chrome");
    ASSERT_NE(SkinModule::GetSkin(), nullptr);
    EXPECT_EQ(SkinModule::GetSkin()->key, "Default");
    // The stored key is returned as it stands, while GetSkin resolves it to a real skin. Code that
    // needs an existing skin has to go through GetSkin.
    EXPECT_EQ(SkinModule::GetCurrentSkinKey(), "Chrome");
    EXPECT_EQ(UnlockedKeys(), (std::set<std::string>{"Default", "Wood"}));
    EXPECT_NE(SkinModule::GetFirstLockedSkin(), nullptr);
    EXPECT_EQ(SkinModule::GetFirstLockedSkin()->key, "Gold");
}

TEST_F(SkinTest, SelectingRaisesOnSelectWithTheChosenSkin) {
    std::string selected;
    SkinModule::AddListener([&](Quovar::Skin* s) { selected = s ? s->key : "none"; });
    // Candy is locked at this point and no advert is involved: SetSkin itself does not ask whether
    // the skin is owned. The listener has run by the time the call returns.
    SkinModule::SetSkin("Candy");
    EXPECT_EQ(selected, "Candy");
    EXPECT_TRUE(SkinModule::IsSkinUnlocked("Candy"));  // selecting unlocks
}

// The store needs its instance: without one every call says so and answers harmlessly.
TEST(SkinModuleWithoutScene, CallsLogAndAnswerDefaults) {
    // A bare world without the main scene, so no SkinModule instance exists. Each of the three
    // calls below logs one error, and even Default counts as locked.
    engine::World world;
    engine::LogCapture log;
    EXPECT_FALSE(SkinModule::IsSkinUnlocked("Default"));
    EXPECT_EQ(SkinModule::GetSkin(), nullptr);
    EXPECT_EQ(SkinModule::GetRandomLockedSkin(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[SKINMODULE]"), 3);
}

// What the code relies on in the shipped content.
TEST_F(SkinTest, TheCataloguesAgreeAndTheUnlockTableHoldsEveryButtonANewPlayerLacks) {
    auto* catalogue = Quovar::QVBehaviour::RESOURCESMANAGER.get();
    auto& skins = SkinModule::Instance()->skins;
    // Fatal, since the loop indexes both lists with the same i. The order must match as well as
    // the content.
    ASSERT_EQ(skins.size(), catalogue->Skin.size());
    for (size_t i = 0; i < skins.size(); ++i) {
        EXPECT_EQ(skins[i]->gameObject(), catalogue->Skin[i]->gameObject()) << i;
        EXPECT_EQ(skins[i]->key, skins[i]->gameObject()->name());  // the player restores skins by name
        EXPECT_TRUE(skins[i]->sprite) << skins[i]->key;
        EXPECT_NE(skins[i]->GetComponent<Quovar::Character>(), nullptr);
    }

    // The unlock table sits on the win screen, so the test gets there by playing and skipping the
    // level.
    Tap("bPlay");
    Tap("bSkip");
    Frames(2);
    ASSERT_EQ(game->state(), Game::States::Win);
    auto* panel = game->menuWin->GetComponentInChildren<Quovar::PowerMenu>();
    ASSERT_NE(panel, nullptr);
    TypeRemoteButton unionOfTable = TypeRemoteButton::None;
    std::set<TypeRemoteButton> entries;
    for (const Quovar::PowerUnlock& u : panel->Unlocks) {
        // insert reports false for a button already seen, so a button listed twice fails here.
        EXPECT_TRUE(entries.insert(u.unlockButton).second) << Quovar::ToString(u.unlockButton);
        EXPECT_TRUE(u.sprite) << Quovar::ToString(u.unlockButton);
        unionOfTable |= u.unlockButton;
    }
    EXPECT_EQ(panel->all, unionOfTable);
    TypeRemoteButton everyButton = TypeRemoteButton::None;
    for (TypeRemoteButton b : Quovar::AllRemoteButtons())
        everyButton |= b;
    // A button may be missing from the table only if the player already owns it; one found in
    // neither place would make the two sides differ.
    EXPECT_EQ(unionOfTable | Quovar::QVBehaviour::PLAYER->currentButtonUnlock(), everyButton);
    EXPECT_EQ(entries.size(), 12u);
}

}  // namespace

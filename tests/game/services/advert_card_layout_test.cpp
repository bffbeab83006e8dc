// The house advert card over the shipped screens, in both languages: none of the card's texts is drawn
// over another control, whether one of the card's own (its close button) or one of the dimmed screen
// beneath that shows around the card's picture (the in-game boss rows, the level number, the pad).
#include <cmath>
#include <string>
#include <vector>

#include "core/map.h"
#include "engine/input/screen.h"
#include "engine/object/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world/world.h"
#include "services/ads_manager.h"
#include "services/advert_card.h"
#include "services/texts.h"
#include "support/main_scene.h"

using engine::Rect;
using Quovar::Game;
using Quovar::GameUtils::AdsManager;
using Quovar::GameUtils::AdsMode;
using Quovar::GameUtils::AdvertCard;
using Quovar::GameUtils::Texts;

namespace {

bool Under(const engine::Transform* t, const engine::Transform* root) {
    for (; t; t = t->parent())
        if (t == root) return true;
    return false;
}

Rect Intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return x1 > x0 + 1 && y1 > y0 + 1 ? Rect::MinMax({x0, y0}, {x1, y1}) : Rect{};
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.xMax() <= outer.xMax() &&
           inner.yMax() <= outer.yMax();
}

class AdvertCardLayoutTest : public testing_support::MainSceneFixture {
protected:
    void TearDown() override {
        Texts::SetLanguage("en");
        MainSceneFixture::TearDown();
    }
    AdvertCard* Card() {
        auto cards = world->scene().FindAll<AdvertCard>();
        return cards.empty() ? nullptr : cards.front();
    }
    // What a text draws on the screen: its box narrowed to the estimated width of its line, or grown to
    // the lines it wraps into (about 1.17 of the font size each), about the box's centre.
    static Rect DrawnRect(engine::Text* text) {
        Rect box;
        if (!text->rectTransform()->GetScreenRect(box)) return {};
        auto* canvas = text->GetComponentInParent<engine::Canvas>();
        float scale = canvas ? canvas->scaleFactor() : 1;
        float boxWidth = box.width / scale, wide = text->EstimateWidth();
        float lines = std::max(1.0f, std::ceil(wide / boxWidth));
        float w = std::min(wide, boxWidth) * scale, h = lines * 1.17f * text->fontSize * scale;
        engine::Vector2 c = box.center();
        return {c.x - w / 2, c.y - h / 2, w, h};
    }
    // Every card text against every other control drawn on the screen; one line per overlap.
    std::vector<std::string> Overlaps() {
        AdvertCard* card = Card();
        std::vector<std::string> found;
        if (!card || !card->picture) return {"no advert card"};
        Rect picture, screen{0, 0, float(engine::Screen::width()), float(engine::Screen::height())};
        card->picture->rectTransform()->GetScreenRect(picture);
        engine::Transform* closeButton = card->bClose ? card->bClose->transform() : nullptr;
        std::vector<std::pair<std::string, Rect>> controls;
        for (engine::Graphic* g : world->scene().FindAll<engine::Graphic>()) {
            bool own = Under(g->transform(), card->transform());
            if (!g->gameObject()->activeInHierarchy() || !g->enabled() || g->drawColor().a < 0.05f) continue;
            if (own && !(closeButton && Under(g->transform(), closeButton))) continue;
            if (auto* t = dynamic_cast<engine::Text*>(g); t && t->text.empty()) continue;
            auto* canvas = g->GetComponentInParent<engine::Canvas>();
            Rect r;
            if (!canvas || !canvas->enabled() || !g->rectTransform() || !g->rectTransform()->GetScreenRect(r))
                continue;
            if (r.width >= screen.width * 0.95f && r.height >= screen.height * 0.95f) continue;  // a backdrop
            controls.emplace_back(own ? "the card's " + g->name() : g->name(), r);
        }
        for (engine::Text* text : card->GetComponentsInChildren<engine::Text>()) {
            if (text->text.empty()) continue;
            Rect drawn = DrawnRect(text);
            for (const auto& [name, r] : controls) {
                Rect both = Intersection(drawn, r);
                if (both.width <= 0) continue;
                // Beneath the card's opaque picture a screen's control is hidden; the close button is not.
                bool onCard = name.rfind("the card's ", 0) == 0;
                if (!onCard && Inside(both, picture)) continue;
                found.push_back("\"" + text->text + "\" (" + text->name() + ") over " + name);
            }
        }
        return found;
    }
};

TEST_F(AdvertCardLayoutTest, TheCardsTextsLeaveEveryOtherControlClearInBothLanguages) {
    struct Where {
        const char* what;
        bool boss;
        bool lost;
    };
    const Where places[] = {
        {"in play, under the boss forecast", false, false},
        {"in a boss fight, under its life bar", true, false},
        {"on the lose screen", false, true},
    };
    for (const char* language : {"en", "fr"})
        for (const Where& w : places) {
            SCOPED_TRACE(std::string(language) + ", " + w.what);
            Texts::SetLanguage(language);
            data()->SetBool("BossReady", w.boss);
            Restart();  // the boss level, or not, built on the first visit home
            AdsManager::mode = AdsMode::None;
            ASSERT_EQ(game->map->IsBossLevel(), w.boss);
            Tap("bPlay");
            ASSERT_EQ(game->state(), Game::States::Playing);
            Frames(30);
            if (w.lost) {
                game->Lose();
                Frames(2);
            }
            AdsManager::mode = AdsMode::Watch;
            Tap("bSkip");  // a rewarded advert: the card stays for seconds
            ASSERT_TRUE(Card() && Card()->gameObject()->activeInHierarchy());
            for (const std::string& overlap : Overlaps())
                ADD_FAILURE() << overlap;
        }
}

}  // namespace

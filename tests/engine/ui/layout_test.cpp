/*
 * Checks where controls end up and how they are drawn: canvas scaling and anchors, layout groups,
 * the draw list, text shrinking and world-space canvases. Each test builds a scene in canvas units
 * with the UITest helpers, then reads rects or draw items back and compares them with values
 * worked out by hand. No frame is run in between: layout and look follow the current state when
 * they are read, so a new sibling order or scale shows in the next read. A rect's x and y are its
 * lower left corner, with y pointing up.
 */
#include <algorithm>

#include "engine/content/font.h"
#include "engine/content/texture.h"
#include "engine/ui/layout_group.h"
#include "ui_fixture.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

namespace {

// Compares field by field, so a failure shows which one is off; r is the measured rect and e the
// expected one.
void ExpectRect(const Rect& r, const Rect& e, float tol = 0.01f) {
    EXPECT_NEAR(r.x, e.x, tol);
    EXPECT_NEAR(r.y, e.y, tol);
    EXPECT_NEAR(r.width, e.width, tol);
    EXPECT_NEAR(r.height, e.height, tol);
}

// A missing rect does not stop the test: it is reported with the object's name and the default
// rect is returned, so the comparisons that follow may fail as well.
Rect ScreenRectOf(engine::GameObject* go) {
    Rect r;
    EXPECT_TRUE(engine::UI::GetScreenRect(*go, r)) << go->name();
    return r;
}

// The reference area fits the screen whole and the canvas is the whole screen: a stretched panel covers
// every pixel at every aspect (the sides of a 16:9 or 3:4 screen, the top and bottom of a 9:21 one),
// corner controls sit in the screen's corners and a centred one stays centred.
TEST_F(UITest, ScreenCanvasFitsTheReferenceAreaAndCoversTheWholeScreen) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{540, 1170}, Case{540, 1260}, Case{360, 640}, Case{600, 800}, Case{1080, 2340},
                   Case{1170, 540}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Set before the canvas is made. The last size stays in force after the loop until
        // TearDown restores the default.
        engine::Screen::SetSize(c.w, c.h);
        engine::World world;
        auto* canvas = MakeCanvas("Main");
        // The smaller ratio wins, so the whole 1248 x 2688 area fits. At 540 x 1170 the width
        // decides, min(0.4327, 0.4353); at 600 x 800 the height does, min(0.4808, 0.2976), which
        // leaves a canvas about 2016 units wide.
        const float s = std::min(float(c.w) / 1248.0f, float(c.h) / 2688.0f);
        const float w = float(c.w), h = float(c.h);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);

        auto* overlay = MakeOverlay(canvas, "Overlay");
        auto* corner = MakeControl(canvas, "Corner", {}, {100, 100});
        auto* crt = corner->GetComponent<RectTransform>();
        // With both anchors and the pivot at one corner, anchoredPosition is the gap between the
        // control's corner and the screen's: zero here, 20 units inwards for Badge.
        crt->anchorMin = crt->anchorMax = crt->pivot = {0, 0};
        auto* badge = MakeControl(canvas, "Badge", {-20, -20}, {100, 100});
        auto* brt = badge->GetComponent<RectTransform>();
        brt->anchorMin = brt->anchorMax = brt->pivot = {1, 1};
        // A bar stretched across the top with 50-unit margins: width 0 between two anchors fills them.
        auto* bar = MakeControl(canvas, "Bar", {0, 0}, {-100, 80});
        auto* bart = bar->GetComponent<RectTransform>();
        bart->anchorMin = {0, 1};
        bart->anchorMax = {1, 1};
        bart->pivot = {0.5f, 1};
        auto* middle = MakeControl(canvas, "Middle", {0, 0}, {200, 200});

        ExpectRect(ScreenRectOf(overlay), {0, 0, w, h}, 0.05f);
        ExpectRect(ScreenRectOf(corner), {0, 0, 100 * s, 100 * s}, 0.05f);
        // Badge's upper right corner is 20 units in, so its lower left is 20 + 100 = 120 units
        // from the right and top edges.
        ExpectRect(ScreenRectOf(badge), {w - 120 * s, h - 120 * s, 100 * s, 100 * s}, 0.05f);
        ExpectRect(ScreenRectOf(bar), {50 * s, h - 80 * s, w - 100 * s, 80 * s}, 0.05f);
        ExpectRect(ScreenRectOf(middle), {w / 2 - 100 * s, h / 2 - 100 * s, 200 * s, 200 * s}, 0.05f);

        // The overlay takes touches up to the screen's corners.
        for (engine::Vector2 p :
             {engine::Vector2{1, 1}, engine::Vector2{w - 1, h - 1}, engine::Vector2{w / 2, h / 2}})
            EXPECT_EQ(engine::UI::Raycast(p).graphic, overlay->GetComponent<engine::Image>())
                << p.x << ", " << p.y;
    }
}

TEST_F(UITest, HorizontalGroupFollowsSiblingOrderAndSkipsInactiveChildren) {
    engine::World world;
    auto* canvas = MakeCanvas("Main");
    auto* row = MakeControl(canvas, "Row", {}, {500, 100});
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->padding.left = 10;
    group->spacing = 20;
    group->childAlignment = engine::TextAnchor::MiddleLeft;
    std::vector<engine::GameObject*> kids;
    // The group overrides the 999 offsets; if it did not, they would show up in the positions
    // below.
    for (const char* n : {"A", "B", "C", "D"})
        kids.push_back(MakeControl(row, n, {999, 999}, {100, 50}));
    kids[3]->SetActive(false);

    // Takes the index in kids, which is creation order and not sibling order, and returns the
    // child's left edge measured from the row's.
    auto xOf = [&](int i) {
        Rect r, rowRect;
        EXPECT_TRUE(kids[size_t(i)]->GetComponent<RectTransform>()->GetCanvasRect(r));
        row->GetComponent<RectTransform>()->GetCanvasRect(rowRect);
        EXPECT_NEAR(r.y - rowRect.y, 25, 0.01f);  // centred vertically, own height kept
        return r.x - rowRect.x;
    };
    // The first child starts after the padding of 10, and each next one 100 of width plus 20 of
    // spacing further on. D is inactive and takes no slot.
    EXPECT_FLOAT_EQ(xOf(0), 10);
    EXPECT_FLOAT_EQ(xOf(1), 130);
    EXPECT_FLOAT_EQ(xOf(2), 250);

    // The order becomes C, A, B, D. D, now active, takes the fourth slot at 10 + 3 * 120 = 370.
    kids[2]->transform()->SetSiblingIndex(0);  // C moves to the front
    kids[3]->SetActive(true);
    EXPECT_FLOAT_EQ(xOf(2), 10);
    EXPECT_FLOAT_EQ(xOf(0), 130);
    EXPECT_FLOAT_EQ(xOf(1), 250);
    EXPECT_FLOAT_EQ(xOf(3), 370);
}

TEST_F(UITest, VerticalAndGridGroups) {
    engine::World world;
    auto* canvas = MakeCanvas("Main");

    // A column from the top, centred, children stretched to the width.
    auto* column = MakeControl(canvas, "Column", {}, {400, 1000});
    auto* v = column->AddComponent<engine::VerticalLayoutGroup>();
    // The third value is the top padding, so the first child starts 20 down; the sides leave 400 -
    // 10 - 10 = 380 for the children's width.
    v->padding = {10, 10, 20, 0};
    v->spacing = 5;
    v->childAlignment = engine::TextAnchor::UpperCenter;
    v->childControlWidth = v->childForceExpandWidth = true;
    auto* first = MakeControl(column, "First", {}, {50, 100});
    auto* second = MakeControl(column, "Second", {}, {50, 60});
    Rect colRect, r1, r2;
    column->GetComponent<RectTransform>()->GetCanvasRect(colRect);
    first->GetComponent<RectTransform>()->GetCanvasRect(r1);
    second->GetComponent<RectTransform>()->GetCanvasRect(r2);
    ExpectRect(r1, {colRect.x + 10, colRect.yMax() - 20 - 100, 380, 100});
    // Down to the second child's bottom edge: 20 padding, 100 for the first child, 5 spacing and
    // 60 of its own, 185 in all. Both keep their own heights, as only the width is controlled.
    ExpectRect(r2, {colRect.x + 10, colRect.yMax() - 20 - 105 - 60, 380, 60});

    // The skin screen's grid: two tiles per row from the upper left.
    auto* content = MakeControl(canvas, "Content", {}, {1100, 1065});
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {500, 355};
    // Two cells and the gap fill the width exactly, 500 + 100 + 500 = 1100, and three rows fill
    // the height, 3 * 355 = 1065.
    grid->spacing = {100, 0};
    grid->constraint = engine::GridConstraint::FixedColumnCount;
    grid->constraintCount = 2;
    std::vector<engine::GameObject*> tiles;
    for (int i = 0; i < 5; ++i)
        tiles.push_back(MakeControl(content, "Tile" + std::to_string(i), {}, {1, 1}));
    Rect c, t;
    content->GetComponent<RectTransform>()->GetCanvasRect(c);
    const Vector2 expected[] = {{0, 0}, {600, 0}, {0, 355}, {600, 355}, {0, 710}};  // from the top-left
    for (int i = 0; i < 5; ++i) {
        tiles[size_t(i)]->GetComponent<RectTransform>()->GetCanvasRect(t);
        // The expected offsets run down from the top to each cell's top edge, while a rect's y is
        // its bottom edge, so the cell height comes off too: tile 2 has y = yMax - 355 - 355. The
        // tiles' own 1 x 1 size gives way to cellSize.
        ExpectRect(t, {c.x + expected[i].x, c.yMax() - expected[i].y - 355, 500, 355});
    }
}

TEST_F(UITest, DrawListGivesCanvasesAndItemsBackToFrontWithTheirLook) {
    engine::World world;
    // Made first but drawn last, which shows that sortingOrder decides and not creation order. It
    // also becomes main_, which is why main_ is set by hand below.
    auto* top = MakeCanvas("Top", 5);
    auto* main = MakeCanvas("Main");
    main_ = main;
    auto* panel = MakeControl(main, "Panel", {}, {400, 400});
    auto* bar = panel->AddComponent<engine::Image>();
    bar->fillAmount = 0.25f;
    bar->fillOrigin = engine::FillOrigin::Right;
    auto* label = MakeControl(panel, "Label", {}, {400, 100})->AddComponent<engine::Text>();
    label->text = "3/3";
    label->fontSize = 100;
    auto* off = MakeButton(main, "Off", {0, 600}, {100, 100});
    off->interactable = false;
    MakeOverlay(top, "Shade");
    auto* hidden = MakeControl(main, "Hidden", {}, {10, 10});
    hidden->AddComponent<engine::Image>();
    hidden->SetActive(false);

    std::vector<engine::UICanvasDraw> lists;
    engine::UI::BuildDrawList(lists);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].canvas, main);  // lower sortingOrder first
    EXPECT_EQ(lists[1].canvas, top);
    const auto& items = lists[0].items;
    ASSERT_EQ(items.size(), 3u);  // Panel, Label, Off; the inactive image is left out
    // A child is listed right after its parent and before the parent's next sibling: Label, inside
    // Panel, comes ahead of Off.
    EXPECT_EQ(items[0].object->name(), "Panel");
    EXPECT_EQ(items[1].kind, engine::UIDrawItem::Kind::Text);
    EXPECT_EQ(*items[1].text, "3/3");
    EXPECT_FLOAT_EQ(items[1].fontSize, 100 * main->scaleFactor());
    EXPECT_EQ(items[2].color, off->disabledColor);

    // A quarter fill from the right: the right quarter of the quad and of the texture.
    const float s = main->scaleFactor();
    Vector2 centre = main->CanvasToScreen(main->rootRect().center());
    // Panel spans -200 to 200 units about the centre, so its right quarter starts at 200 - 0.25 *
    // 400 = 100. Corner 0 is on the left edge and corner 2 on the right.
    EXPECT_NEAR(items[0].corners[0].x, centre.x + 100 * s, 0.01f);
    EXPECT_NEAR(items[0].corners[2].x, centre.x + 200 * s, 0.01f);
    EXPECT_FLOAT_EQ(items[0].uvMin.x, 0.75f);
    EXPECT_FLOAT_EQ(items[0].uvMax.x, 1.0f);

    // A punch on the panel's Transform scales what is drawn, children included, about the pivot.
    panel->transform()->SetLocalScale({2, 2, 1});
    engine::UI::BuildDrawList(lists);
    // The label is 400 wide, so at double scale its left edge is 400 units from the centre instead
    // of 200, and its font goes from 100 to 200. Read through lists again, because items was bound
    // to the first build's contents.
    EXPECT_NEAR(lists[0].items[1].corners[0].x, centre.x - 400 * s, 0.01f);
    EXPECT_FLOAT_EQ(lists[0].items[1].fontSize, 200 * s);
}

// A word wider than its box is not broken in the middle: the text is drawn smaller until its longest
// word fits; texts whose words fit keep their size.
TEST_F(UITest, ATextWhoseLongestWordIsWiderThanItsBoxIsDrawnSmaller) {
    engine::World world;
    auto* main = MakeCanvas("Main");
    struct Case {
        const char* text;
        float boxWidth;
        bool shrinks;
    };
    const Case cases[] = {{"NEXT", 382, false},
                          {"SUIVANT", 382, true},
                          {"NON, MERCI", 440, false},
                          {"STYLE AU HASARD", 200, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto* label = MakeControl(main, c.text, {}, {c.boxWidth, 200})->AddComponent<engine::Text>();
        label->text = c.text;
        label->fontSize = 110;
        label->bold = true;
        std::vector<engine::UICanvasDraw> lists;
        engine::UI::BuildDrawList(lists);
        ASSERT_EQ(lists.size(), 1u);
        // The newest label is the last sibling, so its item comes last, even though labels that
        // kept their size in earlier cases are still active.
        const engine::UIDrawItem& item = lists[0].items.back();
        const float full = 110 * main->scaleFactor();
        if (!c.shrinks) {
            EXPECT_FLOAT_EQ(item.fontSize, full);
            continue;
        }
        EXPECT_LT(item.fontSize, full);
        float widest = 0;
        std::string word;
        // The added space ends the last word, which would otherwise never be measured.
        for (char ch : std::string(c.text) + " ")
            if (ch == ' ') {
                // Measured at the drawn size and in bold, to match the label.
                widest = std::max(widest, engine::MeasureText(word, item.fontSize, true).x);
                word.clear();
            } else {
                word += ch;
            }
        EXPECT_LE(widest, c.boxWidth * main->scaleFactor() + 1) << "the longest word fits at the drawn size";
        // With the bound above, this brackets the drawn size: a box of 382 units is about 165.3
        // pixels, so the widest word must measure between about 140.5 and 166.3.
        EXPECT_GT(widest, c.boxWidth * main->scaleFactor() * 0.85f) << "and no smaller than it needs";
        label->gameObject()->SetActive(false);
    }
}

TEST_F(UITest, WorldCanvasMapsCanvasUnitsThroughItsTransform) {
    engine::World world;
    auto* go = engine::GameObject::Create("Remote");
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::WorldSpace;
    // Adding the Canvas has given the object a RectTransform, and sizeDelta sets the canvas area.
    // At 0.01 per unit, 200 x 100 units measure 2 x 1 in the world.
    go->GetComponent<RectTransform>()->sizeDelta = {200, 100};
    auto* counter = MakeControl(canvas, "tPowerLimit", {50, 0}, {100, 50})->AddComponent<engine::Text>();
    counter->text = "2/3";

    std::vector<engine::UICanvasDraw> lists;
    engine::UI::BuildDrawList(lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_TRUE(lists[0].worldSpace);
    ASSERT_EQ(lists[0].items.size(), 1u);
    const auto& item = lists[0].items[0];
    // The counter is 100 x 50, centred 50 to the right. Its left edge is at 0 units, hence x = 1;
    // its right edge at 100 units, hence 1 + 1 = 2; its bottom edge at -25 units, hence 2 - 0.25.
    EXPECT_NEAR(item.corners[0].x, 1.0f, 1e-4f);  // 50 - 50 canvas units
    EXPECT_NEAR(item.corners[0].y, 2 - 0.25f, 1e-4f);
    EXPECT_NEAR(item.corners[2].x, 2.0f, 1e-4f);
    EXPECT_NEAR(item.corners[2].z, 3.0f, 1e-4f);
    // The search by name reaches controls on a world-space canvas too.
    EXPECT_EQ(engine::UI::FindControl("tPowerLimit"), counter->gameObject());
}

}  // namespace

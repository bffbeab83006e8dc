// A small UI scene kit: canvases and controls placed in canvas units from the canvas centre, taps
// injected at canvas points through the real input queue, and a record of clicks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"
#include "support/frame_step.h"

// Base of the UI tests. It makes no World itself: a test declares one before calling the Make
// functions, and runs a frame after Down, Move or Up for the queued events to take effect. Objects
// belong to that World, so the pointers handed out here are valid only while it lives.
class UITest : public ::testing::Test {
public:
    static constexpr double kFrame = testing_support::kFrame;

    // The screen size is static state shared by the whole process, so TearDown puts the default
    // back for tests that run later.
    void SetUp() override { engine::Screen::SetSize(540, 1170); }
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* go = engine::GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = sortingOrder;
        // The first canvas stays the reference for finger positions; canvases added later, such as
        // overlays, do not change where a tap lands.
        if (!main_) main_ = c;
        return c;
    }
    // A control centred at `pos` (canvas units from its parent's centre).
    engine::GameObject* MakeControl(engine::GameObject* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size) {
        auto* go = engine::GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return go;
    }
    engine::GameObject* MakeControl(engine::Component* parent, const std::string& name, engine::Vector2 pos,
                                    engine::Vector2 size) {
        return MakeControl(parent->gameObject(), name, pos, size);
    }
    engine::GameObject* MakeOverlay(engine::Component* parent, const std::string& name) {
        auto* go = MakeControl(parent, name, {}, {});
        // Replaces the zero size and offset given above, so the overlay covers whatever parent it
        // gets.
        go->GetComponent<engine::RectTransform>()->StretchToParent();
        go->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
        return go;
    }
    engine::Button* MakeButton(engine::Component* parent, const std::string& name, engine::Vector2 pos,
                               engine::Vector2 size) {
        auto* go = MakeControl(parent, name, pos, size);
        // The graphic is what a press hits; the Button beside it turns the hit into a click.
        go->AddComponent<engine::Image>();
        auto* b = go->AddComponent<engine::Button>();
        // The name is captured by value because the parameter is gone by the time a click runs
        // this. Ids are kept in creation order, so a test can remove a given button's listener by
        // index.
        listeners_.push_back(b->onClick.AddListener([this, name] { clicked.push_back(name); }));
        return b;
    }
    // Window pixels (y down) of a point of `canvas` in canvas units from its centre.
    engine::Vector2 Window(engine::Vector2 canvasFromCentre, const engine::Canvas* canvas = nullptr) {
        const engine::Canvas* c = canvas ? canvas : main_;
        engine::Vector2 p = c->CanvasToScreen(c->rootRect().center() + canvasFromCentre);
        // Flips y against the screen height: at 1170, a screen y of 685 becomes 485 from the top.
        return {p.x, float(engine::Screen::height()) - p.y};
    }
    void Down(engine::Vector2 canvasPoint, int finger = 0) {
        auto w = Window(canvasPoint);
        engine::Input::InjectFingerDown(finger, w.x, w.y);
    }
    void Move(engine::Vector2 canvasPoint, int finger = 0) {
        auto w = Window(canvasPoint);
        engine::Input::InjectFingerMove(finger, w.x, w.y);
    }
    void Up(engine::Vector2 canvasPoint, int finger = 0) {
        auto w = Window(canvasPoint);
        engine::Input::InjectFingerUp(finger, w.x, w.y);
    }
    // Queues both events without a frame between them, so a press and its release arrive together.
    void TapAt(engine::Vector2 canvasPoint) {
        Down(canvasPoint);
        Up(canvasPoint);
    }

    // Not owned. A test that makes a second World must set this back to null before making
    // canvases in it.
    engine::Canvas* main_ = nullptr;
    std::vector<std::string> clicked;
    std::vector<engine::SubscriptionId> listeners_;
};

// UISystem: the canvases of a world and the presses on their buttons. It hears every finger event in
// the Input phase (before time advances): a finger going down presses the button under it (the
// topmost raycast target decides), moving updates whether it is still over it, and going up clicks it
// when it is. Created on demand by the first enabled canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/input/input.h"
#include "engine/object/object.h"
#include "engine/world/frame_system.h"

namespace engine {

class World;
class Canvas;
class Button;
struct UIHit;

class UISystem final : public FrameSystem {
public:
    explicit UISystem(World& world);
    ~UISystem() override;
    unsigned phases() const override { return 0; }  // works from the input system's finger events
    void RunPhase(FramePhase) override {}

    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);
    // Enabled root canvases in drawing order: screen canvases by sortingOrder then creation order,
    // then world canvases in creation order.
    std::vector<Canvas*> Canvases() const;

    UIHit Raycast(Vector2 screenPoint) const;
    bool IsPressed(const Button* button) const;

private:
    struct Press {
        int64_t finger;
        Ref<Button> button;
        bool inside;
    };
    void OnFinger(const FingerEvent& e);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Press> presses_;
    int listener_ = 0;
};

}  // namespace engine

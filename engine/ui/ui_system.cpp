#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/screen.h"
#include "engine/object/game_object.h"
#include "engine/platform/trace.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/internal/ui_tree.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "engine/world/world.h"

namespace engine {

UISystem::UISystem(World& world) {
    // The input system must exist first so that it runs first in the Input phase.
    world.GetSystem<InputSystem>();
    // The callback captures `this`, so the destructor has to remove it before the system is gone.
    listener_ = Input::AddFingerListener([this](const FingerEvent& e) { OnFinger(e); });
}

UISystem::~UISystem() {
    Input::RemoveFingerListener(listener_);
}

void UISystem::Register(Canvas* canvas) {
    for (auto& c : canvases_)
        if (c == canvas) return;
    canvases_.emplace_back(canvas);
}

// Also sweeps out entries whose reference has become null; a canvas that was never registered
// changes nothing.
void UISystem::Unregister(Canvas* canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return !c || c == canvas; });
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    }
    // Screen canvases come first by sortingOrder, then world canvases; creation order settles ties
    // and is the sole key among world canvases. Screen orders 5 and 0 plus a world canvas come out
    // as 0, 5, world.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool aw = a->renderMode == RenderMode::WorldSpace, bw = b->renderMode == RenderMode::WorldSpace;
        if (aw != bw) return !aw;
        if (!aw && a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

namespace {
// The enabled button on `go` or its nearest ancestor up to the canvas root.
Button* HandlerOf(GameObject* go) {
    for (Transform* t = go->transform(); t; t = t->parent()) {
        GameObject* g = t->gameObject();
        // A disabled button is passed over in favour of an ancestor's, but one that is merely not
        // interactable is still returned; OnFinger checks that on release.
        if (auto* b = g->GetComponent<Button>(); b && b->enabled()) return b;
        // Tested after the button lookup, so a button on the root canvas object itself still
        // counts.
        if (g->GetComponent<Canvas>() && g->GetComponent<Canvas>()->isRootCanvas()) break;
    }
    return nullptr;
}
}  // namespace

UIHit UISystem::Raycast(Vector2 screenPoint) const {
    std::vector<Canvas*> order = Canvases();
    std::vector<UINode> nodes;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* canvas = *it;
        if (canvas->renderMode != RenderMode::ScreenSpace) continue;
        CollectUINodes(*canvas, nodes);
        Vector2 p = canvas->ScreenToCanvas(screenPoint);
        // Last drawn is on top: walk the drawing order backwards.
        for (auto n = nodes.rbegin(); n != nodes.rend(); ++n) {
            // Inverse() returns identity for a singular matrix, which would test the point against
            // the unscaled rectangle.
            if (std::fabs(n->toCanvas.determinant()) < 1e-12f) continue;
            // The point is taken back into layout space, where the rectangle is axis aligned even
            // if the control is drawn rotated.
            Vector2 local = n->toCanvas.Inverse().Apply(p);
            if (!n->rect.Contains(local)) continue;
            for (auto& comp : n->object->components()) {
                auto* g = dynamic_cast<Graphic*>(comp.get());
                // The first raycast target ends the search even when no button handles it, so a
                // plain graphic blocks the buttons beneath it.
                if (g && g->enabled() && g->raycastTarget) return {g, HandlerOf(n->object)};
            }
        }
    }
    return {};
}

bool UISystem::IsPressed(const Button* button) const {
    for (auto& p : presses_)
        if (p.inside && p.button == button) return true;
    return false;
}

void UISystem::OnFinger(const FingerEvent& e) {
    using T = FingerEvent::Type;
    auto it =
        std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.finger == e.id; });
    switch (e.type) {
        case T::Down: {
            if (it != presses_.end()) presses_.erase(it);
            UIHit hit = Raycast(e.position);
            if (hit.button) presses_.push_back({e.id, Ref<Button>(hit.button), true});
            break;
        }
        case T::Move:
            if (it != presses_.end())
                it->inside = it->button && Raycast(e.position).button == it->button.get();
            break;
        case T::Up: {
            if (it == presses_.end()) break;
            Ref<Button> button = it->button;
            presses_.erase(it);
            // The finger must still be over it: a drag that ends elsewhere, or an overlay that came up
            // meanwhile, clicks nothing.
            if (!button || Raycast(e.position).button != button.get()) break;
            if (!button->interactable || !button->isActiveAndEnabled()) break;
            // A click is traced before its handlers run, so what it causes reads after it; a run
            // driven from outside (a real mouse) waits for this line before its next step. A screen
            // shown this frame wires its buttons at its Start, after the input: such a click is
            // heard by no one, and says so.
            Trace::Record("click", {{"name", button->gameObject()->name()},
                                    {"listeners", button->onClick.listenerCount()}});
            button->onClick.Invoke();
            break;
        }
        case T::Cancel:
            if (it != presses_.end()) presses_.erase(it);
            break;
    }
}

// ---- UI ---------------------------------------------------------------------------------------------

namespace UI {
namespace {
UISystem* System() {
    World* w = World::Current();
    return w ? w->FindSystem<UISystem>() : nullptr;
}

int64_t g_tapFinger = 0;
}  // namespace

GameObject* FindControl(std::string_view name) {
    UISystem* ui = System();
    if (!ui) return nullptr;
    std::vector<Canvas*> order = ui->Canvases();
    // Screen canvases topmost first, then world canvases.
    std::vector<Canvas*> search;
    // Reversed so that, when names repeat, the control on the topmost screen canvas is found
    // first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->renderMode == RenderMode::ScreenSpace) search.push_back(*it);
    for (Canvas* c : order)
        if (c->renderMode == RenderMode::WorldSpace) search.push_back(c);
    std::vector<UINode> nodes;
    for (Canvas* c : search) {
        CollectUINodes(*c, nodes);
        for (auto& n : nodes)
            if (n.object->name() == name) return n.object;
    }
    return nullptr;
}

bool GetScreenRect(const GameObject& control, Rect& out) {
    auto* rt = control.GetComponent<RectTransform>();
    return rt && rt->GetScreenRect(out);
}

// Returning true means only that the events were injected. The press hits whatever is topmost at
// the control's centre, so a raycast target covering that point takes the tap.
bool Tap(std::string_view name) {
    GameObject* go = FindControl(name);
    Rect r;
    if (!go || !GetScreenRect(*go, r)) {
        Log::Error("[UI] Tap: no active control named '" + std::string(name) + "' on a screen canvas");
        return false;
    }
    Vector2 c = r.center();
    // The rectangle has y up, the injected position y down: at height 720 a centre at 700 becomes
    // 20.
    float windowY = float(Screen::height()) - c.y;
    // Successive taps get different ids, so their presses stay apart; the ids repeat after 1024
    // taps.
    int64_t id = Input::kScriptFingerBase + (g_tapFinger++ % 1024);
    Input::InjectFingerDown(id, c.x, windowY);
    Input::InjectFingerUp(id, c.x, windowY);
    return true;
}

UIHit Raycast(Vector2 screenPoint) {
    UISystem* ui = System();
    return ui ? ui->Raycast(screenPoint) : UIHit{};
}

}  // namespace UI
}  // namespace engine

/*
 * Flattens a canvas into a list of its active objects, depth first, with a parent ahead of its
 * children. CollectUINodes seeds the list with the canvas's own object and root rect, and
 * VisitChildren derives a child's rect and toCanvas from its parent's node, so a parent must be
 * finished before its children are visited.
 */
#include "engine/ui/internal/ui_tree.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Scale and turn about the pivot, as the Transform of a UI object asks.
Affine2 PivotTransform(const Transform& t, const Rect& rect, Vector2 pivot) {
    Vector3 s = t.localScale();
    float degrees = UIRotationDegrees(t);
    if (s.x == 1 && s.y == 1 && degrees == 0) return {};
    Vector2 p{rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y};
    // The rightmost factor applies first: move the pivot to the origin, scale, turn, move back.
    // With p at (50, 20) and scale 2, the point (60, 20) becomes (10, 0), then (20, 0), then (70,
    // 20).
    return Affine2::Translate(p) * Affine2::Rotate(degrees) * Affine2::Scale({s.x, s.y}) *
           Affine2::Translate({-p.x, -p.y});
}

void VisitChildren(const UINode& parent, std::vector<UINode>& out) {
    const Transform* pt = parent.object->transform();
    std::vector<GameObject*> active;
    for (Transform* c : pt->children())
        if (c->gameObject()->activeInHierarchy()) active.push_back(c->gameObject());
    if (active.empty()) return;

    // A layout group places the children that have a RectTransform; others take the parent's rect.
    const LayoutGroup* group = parent.object->GetComponent<LayoutGroup>();
    if (group && !group->enabled()) group = nullptr;
    std::vector<const RectTransform*> laid;
    std::vector<Rect> slots;
    if (group) {
        for (GameObject* go : active)
            if (auto* rt = go->GetComponent<RectTransform>()) laid.push_back(rt);
        group->Arrange(parent.rect, laid, slots);
    }

    // Advances only for children with a RectTransform, which keeps it in step with the order of
    // laid.
    size_t slot = 0;
    for (GameObject* go : active) {
        UINode node;
        node.object = go;
        node.rectTransform = go->GetComponent<RectTransform>();
        if (!node.rectTransform)
            node.rect = parent.rect;
        else if (group && slot < slots.size())
            node.rect = slots[slot++];
        else
            node.rect = node.rectTransform->ComputeRect(parent.rect);
        Vector2 pivot = node.rectTransform ? node.rectTransform->pivot : Vector2{0.5f, 0.5f};
        Affine2 local = PivotTransform(*go->transform(), node.rect, pivot);
        // The child's own transform applies first, then the parent's.
        node.toCanvas = local.IsIdentity() ? parent.toCanvas : parent.toCanvas * local;
        out.push_back(node);
        // `out` may reallocate: recurse with a copy.
        UINode copy = node;
        VisitChildren(copy, out);
    }
}

}  // namespace

float UIRotationDegrees(const Transform& t) {
    Quaternion q = t.localRotation();
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    // The turn is read from where the x axis lands in the xy plane: (0, 1) means 90 degrees.
    Vector3 r = q * Vector3::right();
    float deg = std::atan2(r.y, r.x) * Mathf::Rad2Deg;
    // Rounding noise becomes exactly 0, which PivotTransform's equality test relies on.
    return std::fabs(deg) < 1e-4f ? 0 : deg;
}

void CollectUINodes(const Canvas& canvas, std::vector<UINode>& out) {
    out.clear();
    GameObject* root = canvas.gameObject();
    if (!root || !root->activeInHierarchy()) return;
    UINode node;
    node.object = root;
    node.rectTransform = root->GetComponent<RectTransform>();
    node.rect = canvas.rootRect();
    out.push_back(node);
    VisitChildren(node, out);
}

}  // namespace engine

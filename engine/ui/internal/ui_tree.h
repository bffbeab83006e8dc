// The placement of every UI object of a canvas, computed on demand from the RectTransforms, layout
// groups and Transforms (nothing is cached: a change is seen by the next query). Engine internal: the
// UI system, the draw list and RectTransform's queries use it.
#pragma once

#include <vector>

#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class GameObject;
class RectTransform;

struct UINode {
    GameObject* object = nullptr;
    const RectTransform* rectTransform = nullptr;  // null: the object has none and takes its parent's rect
    Rect rect;         // layout rectangle in the node's own space (canvas units before `toCanvas`)
    Affine2 toCanvas;  // the node's space to canvas space (Transform scale and z rotation up the tree)
};

// Every object of `canvas`'s tree that is active in the hierarchy, parents before children, siblings
// in order: the drawing order. The root canvas object comes first.
void CollectUINodes(const Canvas& canvas, std::vector<UINode>& out);

// The z rotation (degrees) a Transform's local rotation gives a UI object.
float UIRotationDegrees(const class Transform& t);

}  // namespace engine

/*
 * Stores images and texts in separate vectors, while items records each one's kind and index,
 * taken before the push, so the order across both survives.
 */
#include "engine/render/draw_list_2d.h"

namespace engine {

void DrawList2D::AddRect(Rect2D rect, Color color) {
    ImageDraw d;
    d.rect = rect;
    d.color = color;
    AddImage(d);
}

void DrawList2D::AddImage(const ImageDraw& image) {
    items.push_back({Item::Image, images.size()});
    images.push_back(image);
}

void DrawList2D::AddText(const TextDraw& text) {
    items.push_back({Item::Text, texts.size()});
    texts.push_back(text);
}

void DrawList2D::Clear() {
    items.clear();
    images.clear();
    texts.clear();
}

}  // namespace engine

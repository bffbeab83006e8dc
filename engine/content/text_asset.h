// TextAsset: a text file loaded from the content root (JSON records, tables).
#pragma once

#include <string>

#include "engine/object/class_info.h"

namespace engine {

class TextAsset : public Object {
    ENGINE_CLASS(TextAsset, Object)

    TextAsset() = default;
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace engine

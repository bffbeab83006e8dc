// Text: a line or block of text on a UI rectangle, measured and drawn with the fonts of content/font.h.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

// Text: a line or block of text in DejaVu Sans (content/font.h). The renderer measures, wraps inside the
// rectangle and rasterises; this component keeps the data. Texts take no touches unless raycastTarget is set.
class Text final : public Graphic {
    ENGINE_CLASS(Text, Graphic)

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;  // canvas units (the height of a line is about 1.17 of it)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;

    // A layout estimate of the width of the longest line, canvas units (about 0.6 em per character);
    // the renderer's measurement is the real one.
    float EstimateWidth() const;

    // The wrapping breaks a word wider than its box in the middle ("SUIVA / NT"): such a text is drawn
    // smaller instead, by this factor (1 when every word fits `boxWidth` canvas units). Measured with the
    // real font, and only again when the text, its size, its boldness or the box changes.
    float LongestWordFit(float boxWidth) const;

    static void Describe(ClassBuilder<Text>& c) {
        c.Field("text", &Text::text);
        c.Field("fontSize", &Text::fontSize);
        c.Field("alignment", &Text::alignment);
        c.Field("bold", &Text::bold);
    }

private:
    struct WordFit {
        std::string text;
        float fontSize = 0;
        bool bold = false;
        float boxWidth = -1;
        float factor = 1;
    };
    mutable WordFit wordFit_;  // what LongestWordFit measured last
};

}  // namespace engine

#include "engine/ui/text.h"

#include <algorithm>

#include "engine/content/font.h"

namespace engine {

ENGINE_REGISTER_CLASS(Text);

float Text::EstimateWidth() const {
    // About 0.6 em per character in DejaVu Sans; bold runs a little wider.
    size_t longest = 0, current = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\n') {
            longest = std::max(longest, current);
            current = 0;
        } else if ((ch & 0xC0) != 0x80) {  // count UTF-8 code points, not bytes
            ++current;
        }
    }
    longest = std::max(longest, current);
    return float(longest) * fontSize * (bold ? 0.66f : 0.6f);
}

float Text::LongestWordFit(float boxWidth) const {
    if (boxWidth <= 0) return 1;
    WordFit& f = wordFit_;
    if (f.boxWidth == boxWidth && f.fontSize == fontSize && f.bold == bold && f.text == text) return f.factor;
    float widest = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start)
            widest = std::max(widest, MeasureText(text.substr(start, end - start), fontSize, bold).x);
        start = end + 1;
    }
    // A little room for the hinting at the drawn size.
    f = {text, fontSize, bold, boxWidth, widest > boxWidth ? boxWidth * 0.97f / widest : 1};
    return f.factor;
}

}  // namespace engine

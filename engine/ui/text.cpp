#include "engine/ui/text.h"

#include <algorithm>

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

}  // namespace engine

/*
 * Turns a byte offset into a line and column by scanning the text from its start.
 */
#include "engine/content/text_position.h"

#include <algorithm>

namespace engine {

std::string TextPosition(std::string_view text, size_t byte) {
    byte = std::min(byte, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace engine

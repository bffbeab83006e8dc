// Where a byte offset stands in a text, as people count it: for the messages that point into a file
// (a JSON parser reports the byte where it stopped).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// "line L, column C", both 1-based, of the byte before `byte` (the last one the parser read); an offset
// past the end counts as the end.
std::string TextPosition(std::string_view text, size_t byte);

}  // namespace engine

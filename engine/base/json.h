// The JSON value type of the engine (nlohmann-json). Engine and game code name it engine::Json.
//
// Text that comes from outside the program (content files, scripts, stored values) is read with
// ParseJson, never Json::parse: the library's writer, its conversions and our own readers recurse, so a
// document nested a few thousand levels deep overflows the stack. ParseJson refuses one nested deeper
// than kJsonMaxDepth as a parse error at the bracket that goes too deep.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::json;

// Arrays and objects inside one another, counted from the outermost. Our deepest content file nests 18
// levels; a template 64 objects deep (the most content may nest) takes about 130.
inline constexpr int kJsonMaxDepth = 256;

// The byte offset of the first bracket that opens a level deeper than `maxDepth`, or npos. Brackets in
// strings and comments do not count. Costs one pass over the text.
size_t JsonTooDeepAt(std::string_view text, int maxDepth = kJsonMaxDepth);

// Json::parse(text) for outside text: throws what it throws (Json::parse_error with the byte and a line
// and column, Json::out_of_range for a number no double holds), and a Json::parse_error for nesting
// deeper than kJsonMaxDepth.
Json ParseJson(std::string_view text, bool ignoreComments = false);

// The same without exceptions: a discarded value when the text is not usable, with the library's
// reason (or the nesting one) in *why when given.
Json ParseJsonOrDiscarded(std::string_view text, bool ignoreComments = false, std::string* why = nullptr);

}  // namespace engine

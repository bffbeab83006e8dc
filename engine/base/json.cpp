/*
 * Parses JSON text only after a flat, non-recursive scan has shown that its nesting is within the
 * limit, so the recursive code that later handles the value cannot be driven too deep. Both parse
 * functions share that path: one throws, the other turns the exception into a discarded value.
 */
#include "engine/base/json.h"

#include <algorithm>

namespace engine {

size_t JsonTooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') {
            // Stepping over the character after a backslash keeps an escaped quote from ending the
            // string early.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string_view::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            // Moves onto the closing slash, so that it cannot start another comment.
            ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Surplus closing brackets leave the depth at zero; reporting them is the parser's
            // job.
            --depth;
        }
    }
    return std::string_view::npos;
}

Json ParseJson(std::string_view text, bool ignoreComments) {
    if (size_t deep = JsonTooDeepAt(text); deep != std::string_view::npos) {
        // Reported as the library reports a syntax error, so every reader's message shows it alike.
        nlohmann::detail::position_t at;
        at.chars_read_total = deep + 1;
        size_t lineStart = text.rfind('\n', deep);
        at.lines_read = size_t(std::count(text.begin(), text.begin() + deep, '\n'));
        // Columns count from 1: with a newline at offset 1, a bracket at offset 3 is in column 2.
        at.chars_read_current_line = lineStart == std::string_view::npos ? deep + 1 : deep - lineStart;
        throw Json::parse_error::create(
            101, at, "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels of arrays and objects",
            nullptr);
    }
    return Json::parse(text, nullptr, true, ignoreComments);
}

Json ParseJsonOrDiscarded(std::string_view text, bool ignoreComments, std::string* why) {
    try {
        return ParseJson(text, ignoreComments);
    } catch (const Json::exception& e) {
        if (why) *why = e.what();
        return Json(Json::value_t::discarded);
    }
}

}  // namespace engine

#include "engine/base/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Json;
using engine::kJsonMaxDepth;

std::string Deep(int levels, const std::string& inside = "") {
    return std::string(size_t(levels), '[') + inside + std::string(size_t(levels), ']');
}

// The nesting limit counts only brackets that open arrays and objects, and refuses the first one past it.
TEST(JsonDepth, TheFirstBracketPastTheLimitIsFound) {
    struct Case {
        const char* what;
        std::string text;
        size_t at;
    } cases[] = {
        {"at the limit", Deep(kJsonMaxDepth), std::string::npos},
        {"one past it", Deep(kJsonMaxDepth + 1), size_t(kJsonMaxDepth)},
        {"objects count too", "{\"a\":" + Deep(kJsonMaxDepth) + "}", 5 + size_t(kJsonMaxDepth) - 1},
        {"siblings do not add up", "[" + Deep(kJsonMaxDepth - 1) + "," + Deep(kJsonMaxDepth - 1) + "]",
         std::string::npos},
        {"brackets in strings", "[\"" + std::string(1000, '[') + "\\\"[[[\"]", std::string::npos},
        {"brackets in comments", "[// " + std::string(1000, '{') + "\n/* [[[[ */ 1]", std::string::npos},
        {"unclosed comment", "[/* " + std::string(1000, '['), std::string::npos},
        {"a stray closing bracket", "]]]" + Deep(kJsonMaxDepth), std::string::npos},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::JsonTooDeepAt(c.text), c.at) << c.what;
}

// Too deep is a parse error like any other, with a position a message can show; a document at the limit
// parses, and a hundred thousand levels neither crash the reader nor its caller's dump.
TEST(JsonDepth, ParseJsonRefusesDeepNestingAsAParseError) {
    EXPECT_EQ(engine::ParseJson(Deep(kJsonMaxDepth, "1")).dump().size(), 2 * size_t(kJsonMaxDepth) + 1);
    try {
        engine::ParseJson("\n" + Deep(100000));
        FAIL() << "a document 100000 deep was read";
    } catch (const Json::parse_error& e) {
        EXPECT_EQ(e.byte, size_t(kJsonMaxDepth) + 2);
        EXPECT_NE(std::string(e.what()).find("line 2, column 257: nested deeper than 256 levels"),
                  std::string::npos)
            << e.what();
    }
    std::string why;
    EXPECT_TRUE(engine::ParseJsonOrDiscarded(Deep(100000), false, &why).is_discarded());
    EXPECT_NE(why.find("nested deeper"), std::string::npos) << why;
    EXPECT_TRUE(engine::ParseJsonOrDiscarded("[1,", false, &why).is_discarded());
    EXPECT_NE(why.find("syntax error"), std::string::npos) << why;
    EXPECT_EQ(engine::ParseJsonOrDiscarded("[1] // note", true), Json::array({1}));
}

}  // namespace

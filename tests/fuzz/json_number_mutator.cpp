// libFuzzer's mutator for a target whose input is JSON (linked into the fuzz build only): every other
// time it changes one number of the document (doubled, halved, one more or less, negated, 10 to 10^9
// times larger, or zero) and writes the document out again; otherwise, or when the input is no JSON
// with a number, libFuzzer's own byte mutations. Those rarely make a number into another that is still
// JSON, and compare tracing cannot steer one: a number reaches the code through strtod, and
// floating-point comparisons are not traced. Without this, a value just past what the seeds hold (a
// drag lifting a minute after the start, when the seeds' latest lifts at 59 s) was found only by luck.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace {

constexpr size_t kMaxNumbers = 4096;  // one is picked among the first ones found

// The numbers of the document, outermost first, without recursion.
std::vector<engine::Json*> Numbers(engine::Json& root) {
    std::vector<engine::Json*> numbers, open{&root};
    while (!open.empty() && numbers.size() < kMaxNumbers) {
        engine::Json* value = open.back();
        open.pop_back();
        if (value->is_number())
            numbers.push_back(value);
        else if (value->is_structured())
            for (engine::Json& child : *value)
                open.push_back(&child);
    }
    return numbers;
}

double Changed(double value, unsigned how) {
    switch (how % 7) {
        case 0:
            return value * 2;
        case 1:
            return value / 2;
        case 2:
            return value + 1;
        case 3:
            return value - 1;
        case 4:
            return -value;
        case 5:
            return value * std::pow(10.0, 1 + int(how / 7 % 9));  // 10 to 10^9 times
        default:
            return 0;
    }
}

void Change(engine::Json& number, unsigned how) {
    const double changed = Changed(number.get<double>(), how);
    // A whole number stays one (a reader may want an integer), as long as 64 bits hold it.
    if (number.is_number_integer() && changed > -9e18 && changed < 9e18 && changed == std::trunc(changed))
        number = int64_t(changed);
    else
        number = changed;
}

}  // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand random(seed);
    if (random() % 4 != 0) {
        engine::Json doc = engine::ParseJsonOrDiscarded(
            std::string_view(reinterpret_cast<const char*>(data), size), /*ignoreComments=*/true);
        std::vector<engine::Json*> numbers = doc.is_discarded() ? std::vector<engine::Json*>{} : Numbers(doc);
        if (!numbers.empty()) {
            Change(*numbers[random() % numbers.size()], unsigned(random()));
            const std::string text = doc.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
            if (text.size() <= maxSize) {
                std::memcpy(data, text.data(), text.size());
                return text.size();
            }
        }
    }
    return LLVMFuzzerMutate(data, size, maxSize);
}

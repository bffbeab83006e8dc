// Shared set-up of the fuzz targets: the shipped content as the content root, and a console that
// prints nothing (the inputs are broken on purpose; every error line would slow the run tenfold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

// Once per process: content root, quiet console, headless audio.
void InitOnce();

// The bytes as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz_support

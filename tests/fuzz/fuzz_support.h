// Shared set-up of the fuzz targets: the shipped content as the content root, and a console that
// prints nothing (the inputs are broken on purpose; every error line would slow the run tenfold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

// Once per process: content root, quiet console, headless audio.
void InitOnce();

// A new file, or a new folder, under /tmp named `stem`-XXXXXX, removed with all it holds when the
// process exits (a crash leaves it for inspection); "" when none can be made.
std::string TempFile(const std::string& stem);
std::string TempFolder(const std::string& stem);

// The bytes as text.
inline std::string Text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz_support

// Reading a sound file whole, for the WAV and Ogg Vorbis decoders (audio internals).
#pragma once

#include <string>
#include <vector>

namespace engine::audio {

// The file's bytes; false with `error` set ("cannot open the file", "cannot read the file") otherwise.
bool ReadClipFile(const std::string& path, std::vector<char>& bytes, std::string& error);

}  // namespace engine::audio

// Ogg Vorbis output: Debian's oggenc (vorbis-tools) encodes the 16-bit WAV the tool would have shipped.
// At its quality 6 a synthesised mono clip keeps its spectrum within a fraction of a dB, its loudness,
// envelope and onset, at a sixth of the WAV's size (the browser build downloads every clip).
#pragma once

#include <string>

#include "synth.h"

namespace soundgen {

constexpr int kVorbisQuality = 6;

// Writes `s` to `path` (.ogg). False, with `error` set, when oggenc is missing or fails.
bool WriteVorbis(const std::string& path, const Samples& s, std::string& error, int rate = kRate);

}  // namespace soundgen

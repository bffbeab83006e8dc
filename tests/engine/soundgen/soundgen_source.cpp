// The synthesiser belongs to the sound generator tool, not to the engine; compile it in here too
// (all but its main).
#include "tools/soundgen/clips.cpp"
#include "tools/soundgen/effects.cpp"
#include "tools/soundgen/instruments.cpp"
#include "tools/soundgen/measure.cpp"
#include "tools/soundgen/music.cpp"
#include "tools/soundgen/synth.cpp"
#include "tools/soundgen/voices.cpp"

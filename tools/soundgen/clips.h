// The game's clips: each recipe makes one sound, named as the game plays it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct ClipRecipe {
    std::string folder;  // "Effects" or "Musics"
    std::string name;    // file name without ".wav"
    std::function<Samples()> make;
};

// Every clip, in a fixed order.
std::vector<ClipRecipe> AllClips();

// Recipe groups (effects.cpp, voices.cpp, music.cpp).
void AddEffectClips(std::vector<ClipRecipe>& out);
void AddVoiceClips(std::vector<ClipRecipe>& out);
void AddMusicClips(std::vector<ClipRecipe>& out);

}  // namespace soundgen

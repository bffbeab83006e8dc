// The game's clips: each recipe makes one sound, named as the game plays it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "synth.h"

namespace soundgen {

struct ClipRecipe {
    std::string folder;             // "Effects" or "Musics"
    std::string name;               // file name without its extension
    std::function<Samples()> make;  // mastered, at `rate`
    bool loop = false;              // played looped: its end joins its start
    int rate = kRate;
    bool vorbis = true;  // shipped as Ogg Vorbis (<name>.ogg), else as 16-bit WAV
};

// The file a recipe ships as: "Theme.ogg".
std::string FileNameOf(const ClipRecipe& clip);

// A clip's family: its name without the trailing number ("Punch" for "Punch2"), or "" for a clip
// without one. Members of a family are variants the game draws from, and must differ.
std::string FamilyOf(const std::string& name);

// Every clip, in a fixed order.
std::vector<ClipRecipe> AllClips();

// Recipe groups (effects.cpp, voices.cpp, music.cpp).
void AddEffectClips(std::vector<ClipRecipe>& out);
void AddVoiceClips(std::vector<ClipRecipe>& out);
void AddMusicClips(std::vector<ClipRecipe>& out);

}  // namespace soundgen

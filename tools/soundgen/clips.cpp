/*
 * Joins the three recipe groups into one list and derives family and file names from clip names.
 */
#include "clips.h"

namespace soundgen {

std::vector<ClipRecipe> AllClips() {
    std::vector<ClipRecipe> all;
    AddEffectClips(all);
    AddVoiceClips(all);
    AddMusicClips(all);
    return all;
}

std::string FamilyOf(const std::string& name) {
    size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9')
        --end;
    // "DeathRobot12" loses both digits; a name of digits alone also gives "", as end reaches 0.
    return end == name.size() ? "" : name.substr(0, end);
}

std::string FileNameOf(const ClipRecipe& clip) {
    return clip.name + (clip.vorbis ? ".ogg" : ".wav");
}

}  // namespace soundgen

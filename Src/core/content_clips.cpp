/*
 * Compares the clip names the game can request with the sound files on disk, in both directions,
 * and gathers one line per mismatch. Each folder is read into a map from stem to file name, so a
 * clip matches whichever loadable extension it has, and the map's sorted order decides which music
 * counts as the first.
 */
#include "core/content_clips.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/game_clips.h"
#include "engine/content/asset_loader.h"

namespace Quovar {
namespace {

bool IsSoundFile(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    for (const engine::AssetLoader& l : engine::AssetLoaders())
        if (l.kind == engine::AssetKind::Sound && l.extension == extension) return true;
    return false;
}

// The sound files directly in `folder` (".wav", ".ogg": every kind a loader decodes), stem to file name,
// sorted by stem.
std::map<std::string, std::string> SoundFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception, so every played clip is then reported missing. Of two files sharing a stem, only
    // the first one listed is kept.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (IsSoundFile(e.path())) files.emplace(e.path().stem().string(), e.path().filename().string());
    return files;
}

}  // namespace

std::vector<std::string> CheckClipFiles(const std::string& contentRoot) {
    std::vector<std::string> problems;
    const std::filesystem::path sounds = std::filesystem::path(contentRoot) / "Sounds";
    const std::map<std::string, std::string> effects = SoundFiles(sounds / "Effects");
    const std::vector<std::string> played = AllGameClipNames();
    for (const std::string& name : played)
        if (!effects.count(name))
            problems.push_back("[SOUNDS] Sounds/Effects/" + name + ".wav: missing, the game plays \"" + name +
                               "\"");
    // The binary search depends on AllGameClipNames returning its names sorted.
    for (const auto& [stem, file] : effects)
        if (!std::binary_search(played.begin(), played.end(), stem))
            problems.push_back("[SOUNDS] Sounds/Effects/" + file + ": nothing in the game plays this clip");
    const std::map<std::string, std::string> musics = SoundFiles(sounds / "Musics");
    if (musics.empty()) problems.push_back("[SOUNDS] Sounds/Musics: no music clip to loop");
    // With a.ogg and b.ogg present, a.ogg is the one that loops and b.ogg is reported.
    for (auto it = musics.begin(); it != musics.end(); ++it)
        if (it != musics.begin())
            problems.push_back("[SOUNDS] Sounds/Musics/" + it->second +
                               ": never played, only the first clip (" + musics.begin()->first + ") loops");
    return problems;
}

}  // namespace Quovar

/*
 * Compares the clip names the game can play with the wav files on disk, in both directions, and
 * returns a line for each mismatch. Both sides are compared as bare names, a file by dropping its
 * folder and extension. Nothing is loaded or played; music files are only listed by name.
 */
#include "core/content_clips.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "core/game_clips.h"

namespace Quovar {
namespace {

// The stems of the ".wav" files directly in `folder`, sorted.
std::set<std::string> WavStems(const std::filesystem::path& folder) {
    std::set<std::string> stems;
    std::error_code ec;
    // The error_code overload does not throw when the folder is missing: the range is empty, so
    // every played clip is then reported missing.
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".wav") stems.insert(e.path().stem().string());
    return stems;
}

}  // namespace

std::vector<std::string> CheckClipFiles(const std::string& contentRoot) {
    std::vector<std::string> problems;
    const std::filesystem::path sounds = std::filesystem::path(contentRoot) / "Sounds";
    const std::set<std::string> effects = WavStems(sounds / "Effects");
    const std::vector<std::string> played = AllGameClipNames();
    for (const std::string& name : played)
        if (!effects.count(name))
            problems.push_back("[SOUNDS] Sounds/Effects/" + name + ".wav: missing, the game plays \"" + name +
                               "\"");
    // The binary search needs AllGameClipNames to return its names in ascending order.
    for (const std::string& stem : effects)
        if (!std::binary_search(played.begin(), played.end(), stem))
            problems.push_back("[SOUNDS] Sounds/Effects/" + stem +
                               ".wav: nothing in the game plays this clip");
    const std::set<std::string> musics = WavStems(sounds / "Musics");
    if (musics.empty()) problems.push_back("[SOUNDS] Sounds/Musics: no music clip to loop");
    for (auto it = musics.begin(); it != musics.end(); ++it)
        if (it != musics.begin())
            problems.push_back("[SOUNDS] Sounds/Musics/" + *it + ".wav: never played, only the first clip (" +
                               *musics.begin() + ") loops");
    return problems;
}

}  // namespace Quovar

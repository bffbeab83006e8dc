// soundgen: synthesises the game's sound clips (no recorded or downloaded material) and writes them
// as 16-bit mono WAV files at 44.1 kHz:
//   <root>/Effects/<Name>.wav   the effects the game plays by name
//   <root>/Musics/<Name>.wav    the music loop
//
// Regenerate (from the repository root, after building):
//   build/debug/tools/soundgen Src/Resources/Sounds
// The output is deterministic: the same sources give byte-identical files. `--list` prints the clips.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "clips.h"

namespace soundgen {

std::vector<ClipRecipe> AllClips() {
    std::vector<ClipRecipe> all;
    AddEffectClips(all);
    AddVoiceClips(all);
    AddMusicClips(all);
    return all;
}

}  // namespace soundgen

int main(int argc, char** argv) {
    using namespace soundgen;
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& c : AllClips())
            std::printf("%s/%s\n", c.folder.c_str(), c.name.c_str());
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(
            stderr,
            "usage: soundgen <sounds-folder>   (e.g. Src/Resources/Sounds)\n       soundgen --list\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    double seconds = 0;
    int written = 0;
    for (const auto& clip : AllClips()) {
        const auto folder = root / clip.folder;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const Samples s = clip.make();
        std::string error;
        if (!WriteWav16((folder / (clip.name + ".wav")).string(), s, error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        seconds += double(s.size()) / kRate;
        ++written;
    }
    std::printf("soundgen: wrote %d clips (%.1f s of sound) under %s\n", written, seconds,
                root.string().c_str());
    return 0;
}

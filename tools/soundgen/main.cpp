// soundgen: synthesises the game's sound clips (no recorded or downloaded material) and writes them
// as mono Ogg Vorbis files at 44.1 kHz (16-bit WAV encoded by oggenc: a sixth of the WAV's size, what
// the browser build downloads):
//   <root>/Effects/<Name>.ogg   the effects the game plays by name
//   <root>/Musics/<Name>.ogg    the music loop
//
// Regenerate (from the repository root, after building):
//   build/debug/tools/soundgen Src/Resources/Sounds
// The output is deterministic: the same sources (and oggenc) give byte-identical files. `--list` prints
// the clips; `--measure` prints each clip's length, peak, loudness, DC offset, centroid and clicks, and how
// alike each pair of variants of one family is (`--measure Punch`: that family alone).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "clips.h"
#include "measure.h"
#include "vorbis_file.h"

namespace {

int Measure(const std::string& family) {
    using namespace soundgen;
    std::printf("%-24s %6s %7s %7s %9s %8s %s\n", "clip", "s", "peak", "loud", "dc", "centroid", "clicks");
    struct Made {
        std::string name;
        Samples s;
        int rate;
    };
    std::vector<Made> made;
    for (const auto& clip : AllClips()) {
        if (!family.empty() && FamilyOf(clip.name) != family) continue;
        const Samples s = clip.make();
        made.push_back({clip.name, s, clip.rate});
        const auto clicks = Clicks(s, clip.rate, clip.loop);
        std::printf("%-24s %6.2f %7.2f %7.2f %9.5f %8.0f %zu", clip.name.c_str(),
                    double(s.size()) / clip.rate, PeakDb(s), LoudnessDb(s), DcOffset(s),
                    SpectralCentroid(s, clip.rate), clicks.size());
        for (size_t i = 0; i < clicks.size() && i < 4; ++i)
            std::printf(" %.3f", clicks[i]);
        if (clip.loop) std::printf("  join %.2f %.2f dB", LoopJoinJump(s), LoopJoinLevelDb(s, clip.rate));
        std::printf("\n");
    }
    // Each pair of siblings: how alike their envelopes, spectra, waveforms and voices' pitches are.
    for (size_t a = 0; a < made.size(); ++a)
        for (size_t b = a + 1; b < made.size(); ++b) {
            const std::string family = FamilyOf(made[a].name);
            if (family.empty() || family != FamilyOf(made[b].name)) continue;
            std::printf(
                "%-18s %-18s envelope %.3f spectrum %5.2f dB waveform %.3f pitch %4.0f %4.0f Hz\n",
                made[a].name.c_str(), made[b].name.c_str(),
                EnvelopeCorrelation(Envelope(made[a].s, made[a].rate), Envelope(made[b].s, made[b].rate)),
                SpectralDistance(BandSpectrum(made[a].s, made[a].rate),
                                 BandSpectrum(made[b].s, made[b].rate)),
                PeakCrossCorrelation(made[a].s, made[b].s), MedianPitch(PitchTrack(made[a].s, made[a].rate)),
                MedianPitch(PitchTrack(made[b].s, made[b].rate)));
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace soundgen;
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& c : AllClips())
            std::printf("%s/%s\n", c.folder.c_str(), c.name.c_str());
        return 0;
    }
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], "--measure") == 0)
        return Measure(argc == 3 ? argv[2] : "");
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: soundgen <sounds-folder>   (e.g. Src/Resources/Sounds)\n       soundgen --list\n"
                     "       soundgen --measure [FAMILY]\n");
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
        const std::string file = (folder / FileNameOf(clip)).string();
        if (!(clip.vorbis ? WriteVorbis(file, s, error, clip.rate) : WriteWav16(file, s, error, clip.rate))) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return 1;
        }
        seconds += double(s.size()) / clip.rate;
        ++written;
    }
    std::printf("soundgen: wrote %d clips (%.1f s of sound) under %s\n", written, seconds,
                root.string().c_str());
    return 0;
}

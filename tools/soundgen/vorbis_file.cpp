/*
 * Encodes samples by writing a temporary WAV beside the target, running oggenc on it as a child
 * process, and deleting the WAV before judging the result.
 */
#include "vorbis_file.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace soundgen {

bool WriteVorbis(const std::string& path, const Samples& s, std::string& error, int rate) {
    const std::string wav = path + ".encoding.wav";
    if (!WriteWav16(wav, s, error, rate)) return false;
    // A fixed stream serial keeps the output the same from run to run.
    const std::string quality = std::to_string(kVorbisQuality);
    std::vector<std::string> args = {"oggenc", "-Q", "-q", quality, "--serial", "1", "-o", path, wav};
    std::vector<char*> argv;
    // The pointers reach into the strings of args, so args must stay unchanged until the spawn.
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "oggenc", nullptr, nullptr, argv.data(), environ);
    int status = 0;
    if (spawned == 0) {
        // A signal can interrupt the wait; retrying on EINTR keeps the WAV from being deleted
        // while oggenc still reads it.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    std::error_code ec;
    std::filesystem::remove(wav, ec);
    // posix_spawnp returns its error number, so the message uses spawned, not errno.
    if (spawned != 0) {
        error = "cannot run oggenc (" + std::string(std::strerror(spawned)) +
                "): install vorbis-tools (scripts/setup does) to write " + path;
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "oggenc failed to write " + path;
        return false;
    }
    return true;
}

}  // namespace soundgen

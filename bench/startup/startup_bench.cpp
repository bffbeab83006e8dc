// Start-up of the real game against a bare SDL + OpenGL program (bench_bare_start), both from process
// start to their first presented frame, in interleaved pairs (bare, game, bare, game ...) so the load
// of the machine falls on both alike. The game runs windowed (SDL's offscreen driver) with
// `--frames 1`; its trace goes to a pipe, and its "present" event, recorded right after the first
// frame is presented, stops the clock. The bare program writes one byte to its standard output there.
// Teardown is not timed. A warm-up pair (page cache, a fresh save folder) is not counted.
//
//   bench_startup [--pairs N] [--game PATH] [--other PATH]
//       prints "startup_ms=A bare_startup_ms=B ratio=A/B pair_ratio=R pairs=N" (R: the median of
//       each pair's ratio), then "startup_runs_ms=..." and
//       "bare_runs_ms=..." (every timed run). --game times another build of the game than the one
//       beside this program; --other adds a second game build to each round (bare, game, other), for
//       a before-and-after comparison: "other_startup_ms=C other_ratio=C/B other_pair_ratio=...".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string Join(const std::vector<double>& v) {
    std::string out;
    char buf[32];
    for (double x : v) {
        std::snprintf(buf, sizeof buf, "%s%.1f", out.empty() ? "" : ",", x);
        out += buf;
    }
    return out;
}

// Spawns `argv` with the write end of a pipe on `fd` and times until `done` holds for what it has
// written so far (or the pipe closes: then -1). Waits for the process; a failed exit is -1 too.
template <typename Done>
double TimeUntil(std::vector<std::string> args, int fd, Done done) {
    // Both ends close on exec: the child keeps only the copy made on `fd` (the read end may be that
    // very number in this process, and closing it there would close the copy).
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return -1;
    if (fds[1] == fd) {
        int moved = fcntl(fds[1], F_DUPFD_CLOEXEC, fd + 1);
        close(fds[1]);
        fds[1] = moved;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], fd);
    if (fd != 1) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    Clock::time_point t0 = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        std::fprintf(stderr, "bench_startup: cannot start %s: %s\n", argv[0], std::strerror(rc));
        return -1;
    }
    std::string seen;
    double ms = -1;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
        if (done(seen)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
    }
    close(fds[0]);
    if (ms < 0) std::fprintf(stderr, "bench_startup: %s never said its first frame was out\n", argv[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_startup: %s failed (status %d)\n", argv[0], status);
        return -1;
    }
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int pairs = 9;
    std::string game, other;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--pairs") == 0)
            pairs = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "--game") == 0)
            game = argv[++i];
        else if (std::strcmp(argv[i], "--other") == 0)
            other = argv[++i];
    }
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    namespace fs = std::filesystem;
    const fs::path here = fs::canonical("/proc/self/exe").parent_path();
    const std::string bare = (here / "bench_bare_start").string();
    if (game.empty()) game = (here.parent_path() / "zapper").string();
    char dataDir[] = "/tmp/zapper-startup-XXXXXX";
    if (!mkdtemp(dataDir)) {
        std::perror("bench_startup: mkdtemp");
        return 1;
    }

    auto runBare = [&] { return TimeUntil({bare}, 1, [](const std::string& s) { return !s.empty(); }); };
    auto runGame = [&](const std::string& program) {
        return TimeUntil(
            {program, "--frames", "1", "--data-dir", dataDir, "--trace", "/dev/fd/3"}, 3,
            [](const std::string& s) { return s.find("\"kind\":\"present\"") != std::string::npos; });
    };
    int status = 0;
    std::vector<double> bareRuns, gameRuns, otherRuns;
    for (int i = 0; i <= pairs && status == 0; ++i) {
        double b = runBare(), g = runGame(game), o = other.empty() ? 0 : runGame(other);
        if (b < 0 || g < 0 || o < 0) status = 1;
        if (i == 0) continue;  // warm-up
        bareRuns.push_back(b);
        gameRuns.push_back(g);
        otherRuns.push_back(o);
    }
    fs::remove_all(dataDir);
    if (status != 0) return status;
    // The ratio of each pair, run back to back, holds better than the ratio of medians when the load
    // of the machine drifts; both are given.
    auto pairRatio = [&](const std::vector<double>& runs) {
        std::vector<double> r;
        for (size_t i = 0; i < runs.size(); ++i)
            r.push_back(bareRuns[i] > 0 ? runs[i] / bareRuns[i] : 0);
        return Median(r);
    };
    double g = Median(gameRuns), b = Median(bareRuns);
    std::printf("startup_ms=%.1f bare_startup_ms=%.1f ratio=%.2f pair_ratio=%.2f pairs=%d\n", g, b,
                b > 0 ? g / b : 0, pairRatio(gameRuns), pairs);
    std::printf("startup_runs_ms=%s\nbare_runs_ms=%s\n", Join(gameRuns).c_str(), Join(bareRuns).c_str());
    if (!other.empty()) {
        double o = Median(otherRuns);
        std::printf("other_startup_ms=%.1f other_ratio=%.2f other_pair_ratio=%.2f\nother_runs_ms=%s\n", o,
                    b > 0 ? o / b : 0, pairRatio(otherRuns), Join(otherRuns).c_str());
    }
    return 0;
}

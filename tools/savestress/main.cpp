// savestress: kills the game with SIGKILL while it saves progress (at random moments, and right after
// a change its trace acknowledged), then checks after every kill that the store passes SQLite's
// integrity check and holds every acknowledged change. Used by `scripts/stress saves`.
//
// Usage: savestress ZAPPER [--kills N] [--seed S] [--resources DIR] [--work DIR]
// Exit status: 0 when nothing was lost or damaged, 1 otherwise, 2 on bad arguments.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/json.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using Clock = std::chrono::steady_clock;

struct Options {
    std::string zapper;
    int kills = 200;
    uint32_t seed = 1;
    std::string resources;
    std::string work;
};

// What a store holds: every key's value and the number of commits it has taken.
struct Snapshot {
    std::map<std::string, Json> values;
    int64_t commits = 0;
    std::string problem;  // empty when the store is intact
};

Json ColumnJson(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return Json(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return Json(sqlite3_column_double(stmt, column));
        case SQLITE_TEXT:
            return Json(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)),
                                    size_t(sqlite3_column_bytes(stmt, column))));
        default:
            return Json(nullptr);
    }
}

// Reads a copy of the store (the game finds the files as the kill left them on its next start).
Snapshot ReadStore(const std::string& dataDir, const std::string& scratch) {
    Snapshot snap;
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const std::string file = dataDir + "/prefs.sqlite";
    if (!fs::exists(file)) return snap;  // killed before the store was made
    fs::copy_file(file, scratch + "/prefs.sqlite");
    if (fs::exists(file + "-wal")) fs::copy_file(file + "-wal", scratch + "/prefs.sqlite-wal");

    sqlite3* db = nullptr;
    if (sqlite3_open((scratch + "/prefs.sqlite").c_str(), &db) != SQLITE_OK) {
        snap.problem = std::string("cannot open: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return snap;
    }
    auto query = [&](const char* sql, auto row) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            row(stmt);
            rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE || rc == SQLITE_OK;
    };
    std::string check;
    if (!query("PRAGMA integrity_check",
               [&](sqlite3_stmt* s) { check += reinterpret_cast<const char*>(sqlite3_column_text(s, 0)); }))
        check = sqlite3_errmsg(db);
    if (check != "ok") {
        snap.problem = "integrity_check: " + check;
    } else {
        int tables = 0;
        query("SELECT count(*) FROM sqlite_master WHERE name IN ('prefs', 'meta')",
              [&](sqlite3_stmt* s) { tables = sqlite3_column_int(s, 0); });
        // A file the game had just created, killed before its first commit, holds no table yet.
        if (tables == 2) {
            query("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
                snap.values[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = ColumnJson(s, 1);
            });
            query("SELECT commits FROM meta",
                  [&](sqlite3_stmt* s) { snap.commits = sqlite3_column_int64(s, 0); });
        }
    }
    sqlite3_close(db);
    return snap;
}

bool SameValue(const Json& a, const Json& b) {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_integer() && b.is_number_integer()) return a.get<int64_t>() == b.get<int64_t>();
        return float(a.get<double>()) == float(b.get<double>());
    }
    return a == b;
}

// The changes a run's trace acknowledged: each key's last value and the last commit number.
struct Acknowledged {
    std::map<std::string, Json> values;
    std::map<std::string, int64_t> commitOf;  // the commit of each key's last acknowledged value
    int64_t lastCommit = 0;
    int count = 0;
};

Acknowledged ReadTrace(const std::string& path) {
    Acknowledged ack;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"kind\":\"pref\"") == std::string::npos) continue;
        Json e = Json::parse(line, nullptr, false);
        if (e.is_discarded()) continue;  // the kill cut the last line short: not acknowledged
        if (e.contains("saved") && e["saved"] == false) continue;
        if (!e["key"].is_string()) continue;
        const int64_t commit = e.value("commit", int64_t(0));
        ack.values[e["key"].get<std::string>()] = e["value"];
        ack.commitOf[e["key"].get<std::string>()] = commit;
        ack.lastCommit = std::max(ack.lastCommit, commit);
        ++ack.count;
    }
    return ack;
}

// Acknowledged changes in the trace so far (complete lines only).
int CountAcknowledged(const std::string& path, std::streampos& offset, int& count) {
    std::ifstream in(path);
    if (!in) return count;
    in.seekg(offset);
    std::string line;
    while (std::getline(in, line)) {
        if (in.eof()) break;  // no newline yet: the line may still be written
        offset = in.tellg();
        if (line.find("\"kind\":\"pref\"") != std::string::npos &&
            line.find("\"saved\":false") == std::string::npos)
            ++count;
    }
    return count;
}

pid_t Launch(const Options& o, const std::string& dataDir, const std::string& trace, uint32_t seed,
             const std::string& log) {
    std::vector<std::string> args = {o.zapper,     "--headless", "--autoplay", "1000000",
                                     "--ads",      "instant",    "--seed",     std::to_string(seed),
                                     "--data-dir", dataDir,      "--trace",    trace};
    if (!o.resources.empty()) {
        args.push_back("--resources");
        args.push_back(o.resources);
    }
    pid_t pid = fork();
    if (pid != 0) return pid;
    int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
    }
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--kills" && (v = next()))
            o.kills = std::atoi(v);
        else if (a == "--seed" && (v = next()))
            o.seed = uint32_t(std::strtoul(v, nullptr, 10));
        else if (a == "--resources" && (v = next()))
            o.resources = v;
        else if (a == "--work" && (v = next()))
            o.work = v;
        else if (a.rfind("--", 0) != 0 && o.zapper.empty())
            o.zapper = a;
        else
            return false;
    }
    return !o.zapper.empty() && o.kills > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: savestress ZAPPER [--kills N] [--seed S] [--resources DIR] [--work DIR]\n");
        return 2;
    }
    bool ownWork = o.work.empty();
    if (ownWork) {
        std::string pattern = (fs::temp_directory_path() / "zapper-savestress-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("savestress: mkdtemp");
            return 2;
        }
        o.work = pattern;
    }
    const std::string data = o.work + "/data", scratch = o.work + "/check";
    fs::create_directories(data);

    std::mt19937 rng(o.seed);
    Snapshot expected;  // the store as the last check found it
    int failures = 0, inFlight = 0, acknowledged = 0, afterWrite = 0, silent = 0, done = 0;
    const auto start = Clock::now();
    for (int kill = 0; kill < o.kills; ++kill) {
        const std::string trace = o.work + "/trace.jsonl", log = o.work + "/run.log";
        fs::remove(trace);
        const bool onWrite = kill % 2 == 1;
        pid_t pid = Launch(o, data, trace, o.seed + uint32_t(kill), log);
        if (pid < 0) {
            std::perror("savestress: fork");
            return 2;
        }
        ++done;
        int status = 0;
        bool exited = false;
        if (onWrite) {
            // Right after the n-th acknowledged change of this run (a few into it).
            const int target = std::uniform_int_distribution<int>(1, 6)(rng);
            std::streampos offset = 0;
            int seen = 0;
            const auto deadline = Clock::now() + std::chrono::seconds(20);
            while (CountAcknowledged(trace, offset, seen) < target && Clock::now() < deadline) {
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    exited = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ++afterWrite;
        } else {
            const int ms = std::uniform_int_distribution<int>(0, 1500)(rng);
            const auto until = Clock::now() + std::chrono::milliseconds(ms);
            while (Clock::now() < until) {
                if (waitpid(pid, &status, WNOHANG) == pid) {
                    exited = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        }
        if (!exited) {
            ::kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        if (exited || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
            std::printf("kill %d: the game ended by itself (status %d); see %s\n", kill, status, log.c_str());
            ++failures;
        }

        Snapshot now = ReadStore(data, scratch);
        Acknowledged ack = ReadTrace(trace);
        acknowledged += ack.count;
        if (ack.count == 0) ++silent;
        std::vector<std::string> problems;
        if (!now.problem.empty()) problems.push_back(now.problem);
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                problems.push_back("the game set its store aside: " + e.path().filename().string());
        const int64_t base = std::max(ack.lastCommit, expected.commits);
        if (now.problem.empty() && now.commits < base)
            problems.push_back("commit " + std::to_string(base) + " was acknowledged, the store has " +
                               std::to_string(now.commits));
        // The kill may land between a commit and its trace lines (one per key): then the store holds one
        // commit more than the trace shows, or the last traced commit lacks some of its lines. Keys
        // written by that commit may differ; every key traced with it may not.
        const bool oneUnacknowledged = now.commits == base + 1;
        const bool lastPartly = now.commits == base && ack.lastCommit == base && ack.count > 0;
        if (now.problem.empty() && now.commits > base + 1)
            problems.push_back(std::to_string(now.commits - base) +
                               " commits after the last acknowledged one");
        std::map<std::string, Json> want = expected.values;
        for (const auto& [key, value] : ack.values)
            want[key] = value;
        int differing = 0;
        for (const auto& [key, value] : want) {
            auto it = now.values.find(key);
            if (it != now.values.end() && SameValue(it->second, value)) continue;
            auto traced = ack.commitOf.find(key);
            const bool inLastCommit = traced != ack.commitOf.end() && traced->second == base;
            if (oneUnacknowledged || (lastPartly && !inLastCommit)) {
                ++differing;
                continue;
            }
            if (now.problem.empty())
                problems.push_back("\"" + key + "\" was acknowledged as " + value.dump() +
                                   ", the store has " +
                                   (it == now.values.end() ? "nothing" : it->second.dump()));
        }
        if (oneUnacknowledged && differing) ++inFlight;
        for (const std::string& p : problems)
            std::printf("kill %d (%s): %s\n", kill, onWrite ? "after a write" : "at random", p.c_str());
        if (!problems.empty()) {
            ++failures;
            std::printf("kill %d: the data directory is kept in %s\n", kill, o.work.c_str());
            ownWork = false;
            break;  // the next run would start from the damage
        }
        expected = now;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "savestress: %d kills (%d right after an acknowledged change, %d at random moments) in %.1f s; "
        "%d acknowledged changes checked, %d runs killed before their first; %d kills landed between a "
        "commit "
        "and its trace line; %d failure%s\n",
        done, afterWrite, done - afterWrite, seconds, acknowledged, silent, inFlight, failures,
        failures == 1 ? "" : "s");
    if (ownWork) fs::remove_all(o.work);
    return failures == 0 ? 0 : 1;
}

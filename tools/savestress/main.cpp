// savestress: kills the game with SIGKILL while it saves progress (at random moments, and right after
// a change its trace acknowledged), then checks after every kill that the store passes SQLite's
// integrity check and holds every change any run acknowledged, key by key: the only changes allowed to
// differ are those of the store's last commit that the kill kept from the trace (the trace gives each
// commit's line count, so a partly traced commit excuses no more than its missing lines). What the
// store holds is never taken on trust as the next baseline. Used by `scripts/stress saves`.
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
#include <set>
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

// The changes a run's trace acknowledged, commit by commit, in the order they were made.
struct TracedCommit {
    int64_t commit = 0;
    int64_t lines = 0;                                        // how many lines the commit has
    std::vector<std::pair<std::optional<std::string>, Json>>  // key (none: every key deleted), value
        changes;                                              // (null: the key deleted)
    bool complete() const { return int64_t(changes.size()) >= lines; }
};
struct Acknowledged {
    std::vector<TracedCommit> commits;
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
        const int64_t commit = e.value("commit", int64_t(0));
        if (ack.commits.empty() || ack.commits.back().commit != commit)
            ack.commits.push_back({commit, e.value("changes", int64_t(1)), {}});
        std::optional<std::string> key;
        if (e["key"].is_string()) key = e["key"].get<std::string>();
        ack.commits.back().changes.emplace_back(key, e["value"]);
        ++ack.count;
    }
    return ack;
}

// What the store must hold once `ack` is applied over `before`: each key's last acknowledged value.
std::map<std::string, Json> Apply(std::map<std::string, Json> values, const Acknowledged& ack) {
    for (const TracedCommit& c : ack.commits)
        for (const auto& [key, value] : c.changes) {
            if (!key)
                values.clear();
            else if (value.is_null())
                values.erase(*key);
            else
                values[*key] = value;
        }
    return values;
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
    Snapshot expected;  // what the store must hold: every acknowledged change, and its commit count
    int64_t keyChecks = 0;
    int failures = 0, inFlight = 0, excused = 0, acknowledged = 0, afterWrite = 0, silent = 0, done = 0;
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
        // Each commit's lines are all written before the next commit begins, so a kill can leave only
        // the store's last commit untraced (the kill came between its commit and its first line) or
        // partly traced (between its lines). Its untraced changes are the only ones that may differ
        // from what was acknowledged, and a partly traced commit says how many it has.
        const int64_t traced = ack.commits.empty() ? expected.commits : ack.commits.back().commit;
        const bool lastComplete = ack.commits.empty() || ack.commits.back().complete();
        int64_t untraced = 0;  // changes of the store's last commit that no line acknowledged
        bool unknownCount = false;
        if (now.problem.empty()) {
            if (now.commits < traced)
                problems.push_back("commit " + std::to_string(traced) + " was acknowledged, the store has " +
                                   std::to_string(now.commits));
            else if (now.commits == traced + 1 && lastComplete)
                unknownCount = true;  // a whole commit after the last line: its changes are unknown
            else if (now.commits == traced && !lastComplete)
                untraced = ack.commits.back().lines - int64_t(ack.commits.back().changes.size());
            else if (now.commits != traced)
                problems.push_back(std::to_string(now.commits - traced) + " commit(s) after commit " +
                                   std::to_string(traced) + ", the last acknowledged one" +
                                   (lastComplete ? "" : ", which is only partly traced"));
        }
        std::set<std::string> inLastCommit;  // keys whose line in the store's last commit was read
        if (!ack.commits.empty() && ack.commits.back().commit == now.commits)
            for (const auto& [key, value] : ack.commits.back().changes)
                if (key) inLastCommit.insert(*key);
        const std::map<std::string, Json> want = Apply(expected.values, ack);
        std::map<std::string, Json> next = want;  // what the next run starts from
        keyChecks += int64_t(want.size());
        std::vector<std::string> differ;
        std::set<std::string> keys;
        for (const auto& [key, value] : want)
            keys.insert(key);
        for (const auto& [key, value] : now.values)
            keys.insert(key);
        for (const std::string& key : keys) {
            auto w = want.find(key);
            auto it = now.values.find(key);
            const bool wanted = w != want.end(), held = it != now.values.end();
            if (wanted == held && (!held || SameValue(it->second, w->second))) continue;
            if (!now.problem.empty()) continue;
            // A change of the last commit whose line was not written, or of a wholly untraced commit.
            if ((unknownCount || int64_t(differ.size()) < untraced) && !inLastCommit.count(key)) {
                differ.push_back(key);
                if (held)
                    next[key] = it->second;
                else
                    next.erase(key);
                continue;
            }
            problems.push_back("\"" + key + "\" was acknowledged as " +
                               (wanted ? w->second.dump() : "deleted") + ", the store has " +
                               (held ? it->second.dump() : "nothing"));
        }
        if (unknownCount || untraced > 0) ++inFlight;
        excused += int(differ.size());
        for (const std::string& p : problems)
            std::printf("kill %d (%s): %s\n", kill, onWrite ? "after a write" : "at random", p.c_str());
        if (!problems.empty()) {
            ++failures;
            std::printf("kill %d: the data directory is kept in %s\n", kill, o.work.c_str());
            ownWork = false;
            break;  // the next run would start from the damage
        }
        expected.values = next;
        expected.commits = now.commits;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "savestress: %d kills (%d right after an acknowledged change, %d at random moments) in %.1f s; "
        "%d acknowledged changes; %lld key checks against the store; %d runs killed before their first "
        "change; %d kills left a commit not wholly traced (%d of its changes not yet acknowledged); "
        "%d failure%s\n",
        done, afterWrite, done - afterWrite, seconds, acknowledged, (long long)keyChecks, silent, inFlight,
        excused, failures, failures == 1 ? "" : "s");
    if (ownWork) fs::remove_all(o.work);
    return failures == 0 ? 0 : 1;
}

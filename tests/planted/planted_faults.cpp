// Planted faults for the harness tests, preloaded into the program (LD_PRELOAD) and chosen by
// ZAPPER_PLANT; the program itself carries none of this. They sit under the preference store's
// statements, the one library call that marks both a level's end and every saved change:
//   leak    every write of the saved level keeps 5 MB (touched, so it is resident) for good
//   drop    one preference write in seven is not made, while the program takes it as done
// Any other value, or none, changes nothing.
#include <dlfcn.h>
#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kLeakBytes = 5 << 20;
constexpr int kDropEvery = 7;

using StepFunction = int (*)(sqlite3_stmt*);

StepFunction RealStep() {
    static const StepFunction real = reinterpret_cast<StepFunction>(dlsym(RTLD_NEXT, "sqlite3_step"));
    return real;
}

const char* Plant() {
    static const char* plant = std::getenv("ZAPPER_PLANT");
    return plant ? plant : "";
}

bool IsUpsert(sqlite3_stmt* stmt) {
    const char* sql = sqlite3_sql(stmt);
    return sql && std::strncmp(sql, "INSERT INTO prefs", 17) == 0;
}

// Each block keeps the one before it, so the whole chain stays reachable (no leak checker names it).
void* g_kept = nullptr;

void Keep() {
    void** block = static_cast<void**>(std::malloc(kLeakBytes));
    if (!block) return;
    std::memset(block, 1, kLeakBytes);
    *block = g_kept;
    g_kept = block;
}

}  // namespace

extern "C" int sqlite3_step(sqlite3_stmt* stmt) {
    if (IsUpsert(stmt)) {
        if (std::strcmp(Plant(), "drop") == 0) {
            static int writes = 0;
            if (++writes % kDropEvery == 0) return SQLITE_DONE;  // the caller resets the statement
        } else if (std::strcmp(Plant(), "leak") == 0) {
            char* sql = sqlite3_expanded_sql(stmt);
            if (sql && std::strstr(sql, "'LEVEL1'")) Keep();
            sqlite3_free(sql);
        }
    }
    return RealStep()(stmt);
}

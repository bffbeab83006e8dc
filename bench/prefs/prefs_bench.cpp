// Preference writes and reads on a real file (WAL + synchronous NORMAL): one write and its commit (as
// at the end of a frame) per iteration.
// Run: build/release/bench/bench_prefs
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/log.h"
#include "engine/prefs/prefs.h"

namespace {

struct TempStore {
    std::string dir;
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zapper-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::Prefs::Open(dir);
    }
    ~TempStore() {
        engine::Prefs::Close();
        std::filesystem::remove_all(dir);
    }
};

void BM_SetInt(benchmark::State& state) {
    TempStore store;
    int32_t i = 0;
    for (auto _ : state)
        engine::Prefs::SetInt("LEVEL1", ++i);
    engine::Prefs::Flush();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The value changes every time: SQLite skips rewriting a row whose content is unchanged, which would
// measure an empty commit.
void BM_SetStringManyKeys(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) {
        engine::Prefs::SetString("key" + std::to_string(i % 100), "Skin " + std::to_string(i));
        engine::Prefs::Flush();
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringManyKeys)->Iterations(1000)->Repetitions(3)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    TempStore store;
    engine::Prefs::SetInt("LEVEL1", 7);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Prefs::GetInt("LEVEL1"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt)->Unit(benchmark::kMicrosecond);

// Open and check (quick_check reads every page) a store of 500 keys, then close it.
void BM_OpenAndClose(benchmark::State& state) {
    TempStore store;
    for (int i = 0; i < 500; ++i)
        engine::Prefs::SetString("key" + std::to_string(i), std::string(40, 'v'));
    engine::Prefs::Close();
    for (auto _ : state) {
        engine::Prefs::Open(store.dir);
        engine::Prefs::Close();
    }
}
BENCHMARK(BM_OpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

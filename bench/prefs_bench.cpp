/*
 * Times Prefs::Save on a newly created store with 1, 10 or 100 changed keys, in a temporary folder
 * that is removed at the end.
 */
#include "engine/prefs/Prefs.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>
#include "tests/support/TempDir.h"

namespace {

// Latency of one flush after N keys changed: one transaction plus the fsync of the WAL. The sets
// themselves are left out of the timing.
void BM_PrefsFlush(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::string dir = cstest::TempDir("prefs_bench").string();
    if (dir.empty()) {
        state.SkipWithError("cannot create a temp folder");
        return;
    }
    engine::Prefs::ResetStatics();
    if (engine::Prefs::Open(dir + "/bench.db").status != engine::Prefs::OpenStatus::Fresh) {
        state.SkipWithError("cannot open the store");
        return;
    }

    const int keys = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int k = 0; k < keys; ++k) {
        names.push_back("User+Data_Field" + std::to_string(k));
    }
    int counter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Gives every key a value it did not hold in the previous pass, so each Save has changes
        // to write: on pass 3 all keys go from 2 to 3.
        ++counter;
        for (const std::string& name : names) {
            engine::Prefs::SetInt(name, counter);
        }
        state.ResumeTiming();
        if (!engine::Prefs::Save()) {
            state.SkipWithError("Save failed");
            // SkipWithError does not leave the loop by itself; this is a break rather than a
            // return so that the cleanup below still runs.
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * keys);

    engine::Prefs::ResetStatics();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

BENCHMARK(BM_PrefsFlush)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

} // namespace

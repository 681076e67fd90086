/*
 * Times the JSON reading and writing of player profiles with 1,000, 10,000 and 100,000 prop
 * entries and fits a growth curve to the results. ManyProps builds the input before the timed
 * loops, so its cost stays out of the figures.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/player/PlayerDataJson.h"

namespace {

// A profile whose prop list holds n entries: reading and writing it must stay in proportion to
// its size, however many keys it has.
PlayerData ManyProps(int n) {
    PlayerData data;
    data.propDic.reserve(static_cast<std::size_t>(n));
    // Ids run from 0 to n - 1, so no key repeats; counts cycle through 0 to 6, e.g. id 9 gets 2.
    for (int id = 0; id < n; ++id)
        data.propDic.emplace_back(id, id % 7);
    return data;
}

void BM_ProfileRead(benchmark::State& state) {
    const std::string text = PlayerDataJson::Write(ManyProps(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        std::string error;
        std::vector<std::string> repairs;
        auto data = PlayerDataJson::Read(text, error, repairs);
        benchmark::DoNotOptimize(data);
    }
    // Complexity() fits its curve against this number, so it must be the entry count.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfileRead)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_ProfileWrite(benchmark::State& state) {
    const PlayerData data = ManyProps(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string text = PlayerDataJson::Write(data);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProfileWrite)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

// Cost of one 20 ms output buffer as the number of playing voices grows.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/clip_generator.h"
#include "engine/audio/mixer.h"

namespace {

// Mixes the same looping tone on every voice, each with its own pitch and fully spatial, so no
// voice ends during the measurement.
void BM_Mix20ms(benchmark::State& state) {
    const int voices = int(state.range(0));
    hn::Mixer mixer(voices);
    const auto tone = hn::makeTone(220, 1, hn::Waveform::Saw);
    for (int i = 0; i < voices; ++i)
        mixer.play(tone, {.pitch = 0.8f + 0.01f * float(i),
                          .loop = true,
                          .spatialBlend = 1,
                          .position = {float(i % 7) - 3, 0, float(i % 5)}});
    // 960 stereo frames at 48000 Hz are 20 ms.
    std::vector<float> out(960 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 960, 48000);
        benchmark::DoNotOptimize(out.data());
    }
    // Counts frames per voice, 30,720 an iteration for 32 voices, so rates compare across voice
    // counts.
    state.SetItemsProcessed(state.iterations() * 960 * voices);
}
BENCHMARK(BM_Mix20ms)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace

BENCHMARK_MAIN();

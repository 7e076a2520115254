// Mixing one 10 ms block (480 frames at 48 kHz) of 32 busy channels, beside a plain sum of 32
// ready-made buffers: the floor any mixer has to pay for touching the same samples.
#include "platform/audio/AudioMixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int k_Frames = 480;
constexpr int k_Channels = 32;

// One second of interleaved stereo with the same sample on both sides. Whole-number frequencies
// complete whole cycles in that second, so the loop has no jump.
std::shared_ptr<const th::AudioClip> Tone(float i_Hz) {
    std::vector<float> s(2 * 48000);
    for (std::size_t f = 0; f < 48000; ++f)
        s[2 * f] = s[2 * f + 1] = 0.02f * std::sin(6.2831853f * i_Hz * float(f) / 48000.0f);
    return th::AudioClip::FromStereo("tone", std::move(s));
}

void BM_Mix32Channels(benchmark::State& io_State) {
    th::AudioMixer mixer;
    std::vector<th::AudioChannel> channels;
    for (int i = 0; i < k_Channels; ++i) {
        channels.push_back(mixer.CreateChannel());
        channels.back().SetClip(Tone(110.0f + 20.0f * float(i)));
        // A clip lasts 100 blocks; without looping the channels would run out and the mixer would
        // soon have nothing to do.
        channels.back().SetLoop(true);
        channels.back().SetVolume(0.8f);
        channels.back().Play();
    }
    std::vector<float> out(2 * k_Frames);
    for (auto _ : io_State) {
        mixer.Mix(out.data(), k_Frames);
        // These two calls keep the compiler from dropping a mix whose result is never read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Counts 480 x 32 = 15360 channel frames per block, as the baseline does, so the two rates
    // compare directly.
    io_State.SetItemsProcessed(io_State.iterations() * k_Frames * k_Channels);
}
BENCHMARK(BM_Mix32Channels);

void BM_Baseline_MemcpySum32Buffers(benchmark::State& io_State) {
    std::vector<std::vector<float>> sources(k_Channels, std::vector<float>(2 * k_Frames, 0.01f));
    std::vector<float> out(2 * k_Frames);
    for (auto _ : io_State) {
        // Copying the first buffer overwrites the previous sum, so only the other 31 are added.
        std::memcpy(out.data(), sources[0].data(), out.size() * sizeof(float));
        for (int c = 1; c < k_Channels; ++c)
            for (std::size_t i = 0; i < out.size(); ++i) out[i] += sources[std::size_t(c)][i];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    io_State.SetItemsProcessed(io_State.iterations() * k_Frames * k_Channels);
}
BENCHMARK(BM_Baseline_MemcpySum32Buffers);

} // namespace

BENCHMARK_MAIN();

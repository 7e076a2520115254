// WAV bytes through the one decoding path every clip takes (SDL2's loader and conversion): a bad
// file throws std::runtime_error, never crashes.
#include "platform/audio/AudioClip.h"

#include <span>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    try {
        auto clip = th::AudioClip::FromWav(std::span<const std::uint8_t>(i_Data, i_Size), "fuzz.wav");
        if (clip->SampleCount() > 0) (void)clip->Sample(clip->FrameCount() - 1, 1);
    } catch (const std::runtime_error&) {}
    return 0;
}

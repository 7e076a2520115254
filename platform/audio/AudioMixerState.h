#pragma once
// Internal to platform/audio: the state an AudioMixer shares with its channel handles.
// Not part of the public face; no compatibility promise.
#include "platform/audio/AudioChannel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace th::detail {

struct AudioVoice {
    // The mixer only reads through this pointer and never resets it, so no clip is freed on the
    // audio thread; the main thread releases it when the voice is reused or the channel freed.
    std::shared_ptr<const AudioClip> Clip;
    std::size_t Frame = 0;
    float Scale = 1.0f;
    std::uint64_t Serial = 0; // start order, to pick which one-shot to replace
    bool Active = false;
};

struct AudioChannelSlot {
    std::uint32_t Generation = 1; // handles with generation 0 never match
    bool Alive = false;
    std::shared_ptr<const AudioClip> Clip;
    float Volume = 1.0f;
    bool Loop = false;
    bool Muted = false;
    bool Paused = false;
    AudioVoice Main;
    std::array<AudioVoice, AudioChannel::k_MaxOneShots> OneShots;
};

struct AudioMixerState {
    std::mutex Mutex; // guards everything below; held by Mix for one block
    std::vector<AudioChannelSlot> Slots;
    std::vector<std::uint32_t> FreeSlots;
    float MasterVolume = 1.0f;
    std::uint64_t NextSerial = 1;

    AudioChannelSlot* Find(std::uint32_t i_Index, std::uint32_t i_Generation) {
        if (i_Index >= Slots.size()) return nullptr;
        AudioChannelSlot& slot = Slots[i_Index];
        return slot.Alive && slot.Generation == i_Generation ? &slot : nullptr;
    }
};

} // namespace th::detail

/*
 * Sums the voices of live channels into one float stereo block and hands out the handles that
 * control them. The slots, free list and master volume live in a state block that handles reach
 * through a weak pointer, so handles don't keep it alive. One mutex covers that state: the main
 * thread changes it between blocks, and Mix() holds the lock while it adds voices and moves their
 * positions.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerState.h"

#include <algorithm>

namespace th {
namespace {

// Adds one voice into the block and advances it; a finished voice turns inactive but keeps its clip.
void MixVoice(detail::AudioVoice& io_Voice, bool i_Loop, float i_Gain, float* o_Out, std::size_t i_Frames) {
    if (!io_Voice.Active) return;
    const AudioClip* clip = io_Voice.Clip.get();
    const std::size_t length = clip ? clip->FrameCount() : 0;
    if (length == 0) {
        io_Voice.Active = false;
        return;
    }
    const float gain = i_Gain * io_Voice.Scale;
    const float* src = clip->Samples();
    std::size_t done = 0;
    while (done < i_Frames) {
        // Copies up to the clip's end or the block's end, whichever is nearer. A looping 100-frame
        // clip at frame 90 fills a 256-frame block in runs of 10, 100, 100 and 46, and stops at
        // frame 46. Frame stays below length here, so each run advances.
        const std::size_t n = std::min(i_Frames - done, length - io_Voice.Frame);
        if (gain != 0.0f) {
            const float* s = src + io_Voice.Frame * 2;
            float* d = o_Out + done * 2;
            for (std::size_t k = 0; k < n * 2; ++k) d[k] += s[k] * gain;
        }
        io_Voice.Frame += n;
        done += n;
        if (io_Voice.Frame >= length) {
            io_Voice.Frame = 0;
            if (!i_Loop) {
                io_Voice.Active = false;
                return;
            }
        }
    }
}

} // namespace

AudioMixer::AudioMixer() : m_State(std::make_shared<detail::AudioMixerState>()) {
    m_State->Slots.reserve(64);
    m_State->FreeSlots.reserve(64);
}

AudioMixer::~AudioMixer() = default;

AudioChannel AudioMixer::CreateChannel() {
    std::lock_guard lock(m_State->Mutex);
    std::uint32_t index = 0;
    if (!m_State->FreeSlots.empty()) {
        index = m_State->FreeSlots.back();
        m_State->FreeSlots.pop_back();
    } else {
        index = std::uint32_t(m_State->Slots.size());
        m_State->Slots.emplace_back();
    }
    detail::AudioChannelSlot& slot = m_State->Slots[index];
    slot.Alive = true;
    // The handle stores an index, not a pointer, because a growing vector moves its slots; the
    // generation must still match for Find() to return the slot.
    return AudioChannel(m_State, index, slot.Generation);
}

void AudioMixer::DestroyChannel(AudioChannel& i_Channel) {
    const std::weak_ptr<detail::AudioMixerState> mine = m_State;
    // Neither pointer ordering before the other means both share one owner, which needs no lock.
    if (!mine.owner_before(i_Channel.m_Mixer) && !i_Channel.m_Mixer.owner_before(mine)) i_Channel.Destroy();
}

std::size_t AudioMixer::ChannelCount() const {
    std::lock_guard lock(m_State->Mutex);
    return m_State->Slots.size() - m_State->FreeSlots.size();
}

void AudioMixer::SetMasterVolume(float i_Volume) {
    std::lock_guard lock(m_State->Mutex);
    // The comparison is false for NaN too, so it becomes 0.
    m_State->MasterVolume = i_Volume > 0.0f ? i_Volume : 0.0f;
}

float AudioMixer::MasterVolume() const {
    std::lock_guard lock(m_State->Mutex);
    return m_State->MasterVolume;
}

void AudioMixer::Mix(float* o_Out, int i_Frames) {
    if (!o_Out || i_Frames <= 0) return;
    const auto frames = std::size_t(i_Frames);
    std::fill(o_Out, o_Out + frames * k_Channels, 0.0f);
    {
        std::lock_guard lock(m_State->Mutex);
        const float master = m_State->MasterVolume;
        for (detail::AudioChannelSlot& slot : m_State->Slots) {
            if (!slot.Alive || slot.Paused) continue;
            // Muted voices still advance: a muted channel keeps playing silently.
            const float gain = slot.Muted ? 0.0f : slot.Volume * master;
            MixVoice(slot.Main, slot.Loop, gain, o_Out, frames);
            for (detail::AudioVoice& voice : slot.OneShots) MixVoice(voice, false, gain, o_Out, frames);
        }
    }
    // Clamps the finished sum, not each voice: two samples of 0.75 add to 1.5 and leave as 1.0.
    for (std::size_t i = 0; i < frames * k_Channels; ++i) o_Out[i] = std::clamp(o_Out[i], -1.0f, 1.0f);
}

} // namespace th

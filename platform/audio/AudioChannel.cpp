/*
 * Implements a handle to one slot of a shared mixer state. The handle holds a weak pointer, an
 * index and a generation, and the slot holds the sound settings, one main voice and a set of
 * one-shot voices. Every method except the constructor and the comparison goes through Access,
 * which locks the state and looks up the slot. On a handle whose mixer or slot is gone, setters do
 * nothing and getters return a fallback. Methods that replace clips carry the old ones out of the
 * lock before dropping them.
 */
#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioMixerState.h"

#include <algorithm>
#include <utility>

namespace th {

AudioChannel::AudioChannel(std::weak_ptr<detail::AudioMixerState> i_Mixer, std::uint32_t i_Index,
                           std::uint32_t i_Generation)
    : m_Mixer(std::move(i_Mixer)), m_Index(i_Index), m_Generation(i_Generation) {}

template <class R, class F> R AudioChannel::Access(R i_Fallback, F&& i_Fn) const {
    // Declared before the lock guard so that it is destroyed after it: the mutex is unlocked
    // before this possibly last owner can free the state that contains it.
    const auto state = m_Mixer.lock();
    if (!state) return i_Fallback;
    std::lock_guard lock(state->Mutex);
    detail::AudioChannelSlot* slot = state->Find(m_Index, m_Generation);
    if (!slot) return i_Fallback;
    return i_Fn(*slot, *state);
}

bool AudioChannel::IsValid() const {
    return Access(false, [](auto&, auto&) { return true; });
}

void AudioChannel::Destroy() {
    // Clips are released after the lock is dropped, so the audio thread never waits on a free.
    std::vector<std::shared_ptr<const AudioClip>> released;
    // Room is reserved before locking to keep allocation out of the locked section; the extra two
    // are the slot's own clip and the main voice's.
    released.reserve(AudioChannel::k_MaxOneShots + 2);
    Access(0, [&](detail::AudioChannelSlot& i_Slot, detail::AudioMixerState& i_State) {
        released.push_back(std::move(i_Slot.Clip));
        released.push_back(std::move(i_Slot.Main.Clip));
        for (auto& v : i_Slot.OneShots) released.push_back(std::move(v.Clip));
        // Moving the generation on makes it differ from the one in existing copies of this handle
        // when the index is reused. Zero is skipped on wrap: 4294967295 + 1 becomes 0, which is
        // stored as 1.
        const std::uint32_t generation = i_Slot.Generation + 1;
        i_Slot = detail::AudioChannelSlot{};
        i_Slot.Generation = generation == 0 ? 1 : generation;
        i_State.FreeSlots.push_back(m_Index);
        return 0;
    });
}

void AudioChannel::SetClip(std::shared_ptr<const AudioClip> i_Clip) {
    std::shared_ptr<const AudioClip> oldMain;
    Access(0, [&](detail::AudioChannelSlot& i_Slot, auto&) {
        // After the swap the parameter holds the previous clip and releases it when the function
        // returns, outside the lock. The main voice is reset, so its playback ends, while
        // one-shots carry on.
        std::swap(i_Slot.Clip, i_Clip);
        oldMain = std::move(i_Slot.Main.Clip);
        i_Slot.Main = detail::AudioVoice{};
        return 0;
    });
}

std::shared_ptr<const AudioClip> AudioChannel::Clip() const {
    return Access(std::shared_ptr<const AudioClip>{},
                  [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Clip; });
}

void AudioChannel::SetVolume(float i_Volume) {
    const float v = i_Volume > 0.0f ? std::min(i_Volume, 1.0f) : 0.0f; // also maps NaN to 0
    // The comma expression assigns, then yields the int that matches the fallback's type.
    Access(0, [&](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Volume = v, 0; });
}
float AudioChannel::Volume() const {
    return Access(0.0f, [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Volume; });
}

void AudioChannel::SetLoop(bool i_Loop) {
    Access(0, [&](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Loop = i_Loop, 0; });
}
bool AudioChannel::Loop() const {
    return Access(false, [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Loop; });
}

void AudioChannel::SetMute(bool i_Mute) {
    Access(0, [&](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Muted = i_Mute, 0; });
}
bool AudioChannel::IsMuted() const {
    return Access(false, [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Muted; });
}

void AudioChannel::Play() {
    std::shared_ptr<const AudioClip> oldMain;
    Access(0, [&](detail::AudioChannelSlot& i_Slot, detail::AudioMixerState& i_State) {
        // Without a clip nothing changes, not even the paused flag. Otherwise the main voice
        // restarts from frame 0, even if it was already playing.
        if (!i_Slot.Clip) return 0;
        oldMain = std::exchange(i_Slot.Main.Clip, i_Slot.Clip);
        i_Slot.Main.Frame = 0;
        i_Slot.Main.Scale = 1.0f;
        i_Slot.Main.Serial = i_State.NextSerial++;
        i_Slot.Main.Active = true;
        i_Slot.Paused = false;
        return 0;
    });
}

void AudioChannel::Stop() {
    Access(0, [](detail::AudioChannelSlot& i_Slot, auto&) {
        // Voices are only marked inactive and keep their clips, so no clip is freed under the
        // lock.
        i_Slot.Main.Active = false;
        i_Slot.Main.Frame = 0;
        for (auto& v : i_Slot.OneShots) v.Active = false;
        i_Slot.Paused = false;
        return 0;
    });
}

void AudioChannel::Pause() {
    Access(0, [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Paused = true, 0; });
}
void AudioChannel::UnPause() {
    Access(0, [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Paused = false, 0; });
}
bool AudioChannel::IsPaused() const {
    return Access(false, [](detail::AudioChannelSlot& i_Slot, auto&) { return i_Slot.Paused; });
}

void AudioChannel::PlayOneShot(std::shared_ptr<const AudioClip> i_Clip, float i_VolumeScale) {
    if (!i_Clip) return;
    // Negative and NaN scales become 0, but unlike the channel volume there is no upper cap at 1.
    const float scale = i_VolumeScale > 0.0f ? i_VolumeScale : 0.0f;
    Access(0, [&](detail::AudioChannelSlot& i_Slot, detail::AudioMixerState& i_State) {
        // A free voice, else the one that started first.
        auto voice =
            std::find_if(i_Slot.OneShots.begin(), i_Slot.OneShots.end(), [](auto& v) { return !v.Active; });
        // With all voices busy, the lowest serial is the oldest start: among serials 7, 4 and 9,
        // the voice with 4 is cut off and reused.
        if (voice == i_Slot.OneShots.end())
            voice = std::min_element(i_Slot.OneShots.begin(), i_Slot.OneShots.end(),
                                     [](auto& a, auto& b) { return a.Serial < b.Serial; });
        std::swap(voice->Clip, i_Clip); // the old clip goes out with i_Clip, after the lock
        voice->Frame = 0;
        voice->Scale = scale;
        voice->Serial = i_State.NextSerial++;
        voice->Active = true;
        return 0;
    });
}

bool AudioChannel::IsPlaying() const {
    return Access(false, [](detail::AudioChannelSlot& i_Slot, auto&) {
        // The paused flag covers the main voice and the one-shots alike, so a paused channel
        // reports false even with active voices.
        if (i_Slot.Paused) return false;
        return i_Slot.Main.Active ||
               std::any_of(i_Slot.OneShots.begin(), i_Slot.OneShots.end(), [](auto& v) { return v.Active; });
    });
}

std::size_t AudioChannel::PlaybackFrame() const {
    return Access(std::size_t{0}, [](detail::AudioChannelSlot& i_Slot, auto&) {
        // Pausing leaves the voice active, so the position is still reported then; 0 can mean
        // either stopped or at the start.
        return i_Slot.Main.Active ? i_Slot.Main.Frame : std::size_t{0};
    });
}

bool AudioChannel::operator==(const AudioChannel& i_Other) const {
    // Comparing ownership works without locking and still tells two mixers apart after both have
    // been destroyed, when lock() would give null for each.
    const bool sameMixer = !m_Mixer.owner_before(i_Other.m_Mixer) && !i_Other.m_Mixer.owner_before(m_Mixer);
    return sameMixer && m_Index == i_Other.m_Index && m_Generation == i_Other.m_Generation;
}

} // namespace th

#pragma once
// Plays an AudioMixer through the system's sound output (SDL2). Without one, the game runs silent.
#include <atomic>
#include <cstdint>

namespace th {

class AudioMixer;

/// Opens the default output at the mixer's rate and format and starts pulling at once; SDL's audio
/// thread calls AudioMixer::Mix. When SDL's audio cannot start or no device opens it reports one
/// warning line, in every build, that the game runs silent (the sound library's own lines are kept
/// out), and stays closed (IsOpen() false); nothing throws. The mixer must outlive the device.
/// Main thread.
class AudioDevice {
public:
    /// i_BufferFrames: frames per pull (the latency step); 512 is about 10.7 ms at 48 kHz.
    explicit AudioDevice(AudioMixer& i_Mixer, int i_BufferFrames = 512);
    /// Stops the pulls (waits for one in progress) and releases the device.
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return m_Device != 0; }
    /// Halts or resumes pulling; nothing when closed.
    void SetPaused(bool i_Paused);
    /// Frames the device has pulled from the mixer so far; any thread.
    std::uint64_t FramesPulled() const { return m_FramesPulled.load(std::memory_order_acquire); }

private:
    static void Callback(void* i_User, std::uint8_t* o_Stream, int i_Bytes);

    AudioMixer& m_Mixer;
    std::uint32_t m_Device = 0;
    bool m_SubsystemStarted = false;
    std::atomic<std::uint64_t> m_FramesPulled{0};
};

} // namespace th

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"

#include <SDL.h>
#include <dlfcn.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// EM_ASM's JavaScript names its arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
#pragma clang diagnostic ignored "-Wgnu-zero-variadic-macro-arguments"
#endif

#include <cstring>

namespace th {

namespace {

// Without a sound card ALSA writes lines of its own to standard error while SDL tries it; the
// one line below says what matters. Its error handler is switched off while the device starts.
// ALSA is reached by name: it is SDL's, and may be missing.
class QuietAlsa {
public:
    QuietAlsa() {
#ifdef __linux__ // ALSA is Linux's (the browser's sound is Web Audio)
        m_Lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!m_Lib) m_Lib = dlopen("libasound.so.2", RTLD_NOW);
        if (m_Lib) m_SetHandler = reinterpret_cast<SetHandler>(dlsym(m_Lib, "snd_lib_error_set_handler"));
        if (m_SetHandler) m_SetHandler(&Drop);
#endif
    }
    ~QuietAlsa() {
        if (m_SetHandler) m_SetHandler(nullptr); // ALSA's own handler again
        if (m_Lib) dlclose(m_Lib);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void Drop(const char*, int, const char*, int, const char*, ...) {}

    void* m_Lib = nullptr;
    SetHandler m_SetHandler = nullptr;
};

#ifdef __EMSCRIPTEN__
// SDL's Web Audio context starts suspended until a gesture, and SDL resumes it on touchstart,
// which browsers do not count as one: a phone tapping would stay silent. The gestures that count
// (a touch's end, a click, a key) resume it; a paused device keeps it suspended, so a hidden page
// is silent and leaves the speaker alone.
// clang-format off
void WebAudioFollowGestures() {
    EM_ASM({
        const resume = () => {
            const ctx = Module.SDL2 && Module.SDL2.audioContext;
            if (ctx && ctx.state === 'suspended' && !Module.tidyhandSoundPaused) ctx.resume();
        };
        for (const type of ['touchend', 'pointerup', 'mousedown', 'keydown'])
            document.addEventListener(type, resume, true);
    });
}
void WebAudioSetPaused(bool i_Paused) {
    EM_ASM(
        {
            Module.tidyhandSoundPaused = !!$0;
            const ctx = Module.SDL2 && Module.SDL2.audioContext;
            if (!ctx) return;
            if ($0) ctx.suspend();
            else ctx.resume(); // refused until the page's first gesture; the listeners retry
        },
        i_Paused ? 1 : 0);
}
// clang-format on
#endif

void RunSilent(const char* i_Why) {
    ErrorReport::Warning("audio: no sound device, running silent (", i_Why, ")");
}

} // namespace

AudioDevice::AudioDevice(AudioMixer& i_Mixer, int i_BufferFrames) : m_Mixer(i_Mixer) {
    const QuietAlsa quiet;
    // The subsystem is reference-counted by SDL, so this sits beside any other SDL user.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        RunSilent(SDL_GetError());
        return;
    }
    m_SubsystemStarted = true;

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = AudioMixer::k_SampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::k_Channels;
    want.samples = Uint16(i_BufferFrames > 0 && i_BufferFrames <= 8192 ? i_BufferFrames : 512);
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have;
    // No allowed changes: SDL converts to the hardware's format behind the callback.
    m_Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (m_Device == 0) {
        RunSilent(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemStarted = false;
        return;
    }
    Log::Info("audio: output open on '", SDL_GetCurrentAudioDriver(), "' at ", have.freq, " Hz, ",
              have.samples, " frames per pull");
    SDL_PauseAudioDevice(m_Device, 0);
#ifdef __EMSCRIPTEN__
    WebAudioFollowGestures();
#endif
}

AudioDevice::~AudioDevice() {
    if (m_Device != 0) SDL_CloseAudioDevice(m_Device); // joins the audio thread
    if (m_SubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool i_Paused) {
    if (m_Device == 0) return;
    SDL_PauseAudioDevice(m_Device, i_Paused ? 1 : 0);
#ifdef __EMSCRIPTEN__
    WebAudioSetPaused(i_Paused);
#endif
}

void AudioDevice::Callback(void* i_User, std::uint8_t* o_Stream, int i_Bytes) {
    auto* self = static_cast<AudioDevice*>(i_User);
    const int frames = i_Bytes / int(sizeof(float) * AudioMixer::k_Channels);
    // SDL hands a float-aligned buffer in the format asked for.
    self->m_Mixer.Mix(reinterpret_cast<float*>(o_Stream), frames);
    const int rest = i_Bytes - frames * int(sizeof(float) * AudioMixer::k_Channels);
    if (rest > 0) std::memset(o_Stream + (i_Bytes - rest), 0, std::size_t(rest));
    self->m_FramesPulled.fetch_add(std::uint64_t(frames), std::memory_order_release);
}

} // namespace th

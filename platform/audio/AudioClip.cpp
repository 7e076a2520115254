#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "platform/core/RegularFile.h"

namespace th {

namespace {

[[noreturn]] void Fail(const std::string& i_Name, const std::string& i_What) {
    throw std::runtime_error(i_Name + ": " + i_What);
}

// How SDL's loader treats damaged files, for every load: a file cut short anywhere, even by part of
// its last frame, fails (its default plays what is there), and the RIFF size field, often wrong,
// does not hide chunks that are there. Set over the environment's, so a load means the same
// everywhere.
void SetWaveHints() {
    static const bool s_Set = [] {
        SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_WAVE_RIFF_CHUNK_SIZE, "ignore", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_WAVE_FACT_CHUNK, "ignore", SDL_HINT_OVERRIDE);
        return true;
    }();
    (void)s_Set;
}

// A NaN or infinity would poison every mix it touches, and every sample the resampler puts near it.
void Silence(float* io_Samples, std::size_t i_Count) {
    for (std::size_t i = 0; i < i_Count; ++i)
        if (!std::isfinite(io_Samples[i])) io_Samples[i] = 0.0f;
}

// SDL's loader allocates what a chunk header claims before it reads the chunk, so a few bytes could
// ask for gigabytes. Every chunk up to the audio must fit in the bytes that are there (as strict
// truncation would have it anyway), which bounds what SDL allocates by the file's size; what comes
// after the audio SDL does not read.
void CheckChunkSizes(std::span<const std::uint8_t> i_Bytes, const std::string& i_Name) {
    auto u32 = [&](std::size_t i_At) {
        return std::uint32_t(i_Bytes[i_At]) | std::uint32_t(i_Bytes[i_At + 1]) << 8 |
               std::uint32_t(i_Bytes[i_At + 2]) << 16 | std::uint32_t(i_Bytes[i_At + 3]) << 24;
    };
    // SDL also reads a file that starts at its "WAVE" tag, without the RIFF header.
    std::size_t at = 0;
    if (i_Bytes.size() >= 12 && std::memcmp(i_Bytes.data(), "RIFF", 4) == 0 &&
        std::memcmp(i_Bytes.data() + 8, "WAVE", 4) == 0)
        at = 12;
    else if (i_Bytes.size() >= 4 && std::memcmp(i_Bytes.data(), "WAVE", 4) == 0)
        at = 4;
    else
        return; // not RIFF/WAVE: SDL says what is wrong
    while (at + 8 <= i_Bytes.size()) {
        const std::uint64_t size = u32(at + 4);
        if (size > i_Bytes.size() - at - 8)
            Fail(i_Name, "a chunk claims " + std::to_string(size) + " bytes but " +
                             std::to_string(i_Bytes.size() - at - 8) + " follow");
        if (std::memcmp(i_Bytes.data() + at, "data", 4) == 0) return;
        at += 8 + std::size_t(size) + std::size_t(size & 1); // chunks are padded to even sizes
    }
}

struct WavBuffer {
    Uint8* Data = nullptr;
    ~WavBuffer() { SDL_FreeWAV(Data); }
};

std::vector<float> DecodeWav(std::span<const std::uint8_t> i_Bytes, const std::string& i_Name) {
    if (i_Bytes.empty()) Fail(i_Name, "empty file");
    if (i_Bytes.size() > std::size_t(INT_MAX)) Fail(i_Name, "too large for a sound");
    CheckChunkSizes(i_Bytes, i_Name);
    SetWaveHints();
    SDL_RWops* rw = SDL_RWFromConstMem(i_Bytes.data(), int(i_Bytes.size()));
    if (!rw) Fail(i_Name, SDL_GetError());
    SDL_AudioSpec spec;
    WavBuffer wav;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &wav.Data, &length)) Fail(i_Name, SDL_GetError());
    if (spec.freq < AudioClip::k_MinSourceRate || spec.freq > AudioClip::k_MaxSourceRate)
        Fail(i_Name, "unsupported sample rate " + std::to_string(spec.freq));
    if (spec.format == AUDIO_F32SYS) Silence(reinterpret_cast<float*>(wav.Data), length / sizeof(float));

    SDL_AudioCVT cvt;
    const int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                        AudioClip::k_Channels, AudioClip::k_SampleRate);
    if (built < 0) Fail(i_Name, SDL_GetError());
    if (std::size_t(length) * std::size_t(cvt.len_mult) > std::size_t(INT_MAX))
        Fail(i_Name, "too long for a sound (" + std::to_string(length) + " bytes of audio)");
    // SDL converts in place in a buffer len_mult times the input; the result is len_cvt bytes.
    std::vector<float> buffer((std::size_t(length) * std::size_t(cvt.len_mult) + sizeof(float) - 1) /
                              sizeof(float));
    if (length == 0) return {}; // an empty data chunk: a silent clip (and no copy from nowhere)
    std::memcpy(buffer.data(), wav.Data, length);
    std::size_t bytes = length;
    if (built > 0) {
        cvt.buf = reinterpret_cast<Uint8*>(buffer.data());
        cvt.len = int(length);
        if (SDL_ConvertAudio(&cvt) != 0) Fail(i_Name, SDL_GetError());
        bytes = std::size_t(cvt.len_cvt);
    }
    buffer.resize(bytes / sizeof(float) / AudioClip::k_Channels * AudioClip::k_Channels);
    Silence(buffer.data(), buffer.size());
    return buffer;
}

} // namespace

AudioClip::AudioClip(std::string i_Name, std::vector<float> i_StereoSamples)
    : m_Name(std::move(i_Name)), m_Samples(std::move(i_StereoSamples)) {
    m_Samples.resize(m_Samples.size() / k_Channels * k_Channels);
}

std::shared_ptr<const AudioClip> AudioClip::LoadWav(const std::filesystem::path& i_Path) {
    const std::string name = i_Path.string();
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!RegularFile::Read(i_Path, k_MaxFileBytes, bytes, error)) Fail(name, error);
    return FromStereo(i_Path.stem().string(), DecodeWav(bytes, name));
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> i_Bytes,
                                                    std::string i_Name) {
    std::vector<float> samples = DecodeWav(i_Bytes, i_Name);
    return FromStereo(std::move(i_Name), std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::FromStereo(std::string i_Name, std::vector<float> i_Samples) {
    return std::make_shared<const AudioClip>(std::move(i_Name), std::move(i_Samples));
}

} // namespace th

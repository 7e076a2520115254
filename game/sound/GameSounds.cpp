/*
 * Maps a moment of play to a clip path, loads the clip and hands it to the sound manager. Enabled
 * components list themselves per thread, and the static calls pick the one whose engine is
 * current.
 */
#include "game/sound/GameSounds.h"

#include <exception>
#include <vector>

#include "kit/sound/SoundManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {
using VelmoraSDKSlim::SoundManagerV1::SoundManager;

// Enabled instances of every engine on this thread; the current engine's is the one played.
std::vector<GameSounds*>& Live() {
    // Thread-local, so engines on different threads never share the list and it needs no lock.
    static thread_local std::vector<GameSounds*> s_Live;
    return s_Live;
}

std::shared_ptr<const th::AudioClip> Load(th::Engine& i_Engine, const std::string& i_Path) {
    // An unset path is silence by choice and is not logged, unlike a load that throws.
    if (i_Path.empty()) return nullptr;
    try {
        return th::AudioSystem::Of(i_Engine).LoadClip(i_Path);
    } catch (const std::exception& e) {
        th::Log::Error("GameSounds: ", e.what());
        return nullptr;
    }
}
} // namespace

void GameSounds::OnEnable() {
    Component::OnEnable();
    Live().push_back(this);
}

void GameSounds::OnDisable() {
    Component::OnDisable();
    // The list holds raw pointers, so a disabled component has to leave it.
    std::erase(Live(), this);
}

void GameSounds::Start() {
    Component::Start();
    if (Music.empty() || SoundManager::IsInstanceNull()) return;
    if (auto clip = Load(GetEngine(), Music)) SoundManager::Instance()->PlayMusic(std::move(clip));
}

GameSounds* GameSounds::Current() {
    th::Engine* engine = th::Engine::Current();
    if (!engine) return nullptr;
    // With several enabled in one engine, the one enabled first wins.
    for (GameSounds* s : Live())
        if (&s->GetEngine() == engine) return s;
    return nullptr;
}

const std::string& GameSounds::PathOf(eGameSound i_Sound) const {
    switch (i_Sound) {
        case eGameSound::PickUp: return PickUp;
        case eGameSound::Throw: return Throw;
        case eGameSound::LidClosed: return LidClosed;
        case eGameSound::Water: return Water;
        case eGameSound::Exit: return Exit;
        case eGameSound::LevelCompleted: return LevelCompleted;
    }
    // Reached only by a value outside the enum, which falls back to the pick-up path.
    return PickUp;
}

std::shared_ptr<const th::AudioClip> GameSounds::Clip(eGameSound i_Sound) {
    return Load(GetEngine(), PathOf(i_Sound));
}

void GameSounds::Play(eGameSound i_Sound) {
    GameSounds* sounds = Current();
    if (!sounds || SoundManager::IsInstanceNull()) return;
    if (auto clip = sounds->Clip(i_Sound)) SoundManager::Instance()->PlaySFX(std::move(clip), 1.f);
}

float GameSounds::Length(eGameSound i_Sound) {
    GameSounds* sounds = Current();
    // Needs no sound manager, unlike Play: the length comes from the clip itself.
    if (!sounds) return 0;
    auto clip = sounds->Clip(i_Sound);
    return clip ? static_cast<float>(clip->LengthSeconds()) : 0.f;
}

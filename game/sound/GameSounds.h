#pragma once
// The game's sound effects and music, by moment of play. Effects go out through the sound
// manager's game-effects channel (so the player's effects mute applies), the music through its
// music channel. One GameSounds lives in the game scene; without one (tests, tools) the game is
// silent. Main thread only.
#include <memory>
#include <string>

#include "game/sound/eGameSound.h"
#include "platform/assets/Reflection.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class GameSounds : public th::Component {
public:
    /// Paths of WAV clips under assets/ ("sounds/pickup.wav"); empty plays nothing.
    std::string PickUp;
    std::string Throw;
    std::string LidClosed;
    std::string Water;
    std::string Exit;
    std::string LevelCompleted;
    /// The music loop, started at the first frame on the music channel.
    std::string Music;

    static void Reflect(th::Reflector<GameSounds>& r) {
        r.Field("PickUp", &GameSounds::PickUp)
            .Field("Throw", &GameSounds::Throw)
            .Field("LidClosed", &GameSounds::LidClosed)
            .Field("Water", &GameSounds::Water)
            .Field("Exit", &GameSounds::Exit)
            .Field("LevelCompleted", &GameSounds::LevelCompleted)
            .Field("Music", &GameSounds::Music);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// Plays the moment's clip once on the game-effects channel of the current engine's sound
    /// manager; nothing without a GameSounds, a sound manager or a clip.
    static void Play(eGameSound i_Sound);
    /// Seconds of the moment's clip, 0 when it has none.
    static float Length(eGameSound i_Sound);
    /// The enabled GameSounds of the current engine, or nullptr.
    static GameSounds* Current();

    /// The clip for a moment, loaded once through the audio system; nullptr (logged) when it fails.
    std::shared_ptr<const th::AudioClip> Clip(eGameSound i_Sound);

private:
    const std::string& PathOf(eGameSound i_Sound) const;
};

// The game's sounds in the shipped game scene: every moment has its clip, effects go out on the
// sound manager's game-effects channel (so the effects mute applies), the music on its music channel.
#include "game/sound/GameSounds.h"

#include <gtest/gtest.h>

#include "kit/sound/SoundManager.h"
#include "tests/game/support/PlayedGame.h"

using namespace th;
using namespace th::test;
using VelmoraSDKSlim::SoundManagerV1::SoundManager;

TEST(GameSounds, EveryMomentHasItsClipAndTheMusicLoops) {
    PlayedGame g(1);
    GameSounds* sounds = GameSounds::Current();
    ASSERT_NE(sounds, nullptr);
    for (eGameSound moment : {eGameSound::PickUp, eGameSound::Throw, eGameSound::LidClosed, eGameSound::Water,
                              eGameSound::Exit, eGameSound::LevelCompleted}) {
        auto clip = sounds->Clip(moment);
        ASSERT_TRUE(clip) << int(moment);
        EXPECT_GT(clip->LengthSeconds(), 0.1) << int(moment);
    }
    SoundManager& sound = *SoundManager::Instance();
    ASSERT_TRUE(sound.MusicSource->GetClip());
    EXPECT_EQ(sound.MusicSource->GetClip()->Name(), "music_loop");
    EXPECT_TRUE(sound.MusicSource->IsPlaying());
    EXPECT_TRUE(sound.MusicSource->Loop);
}

TEST(GameSounds, PlayGoesOutOnTheGameEffectsChannelAndTheMuteApplies) {
    PlayedGame g(1);
    SoundManager& sound = *SoundManager::Instance();
    AudioSource& effects = *sound.SFXGameAudioSource;
    AudioSource& ui = *sound.SFXUIAudioSource;
    ASSERT_FALSE(effects.IsPlaying());
    sound.SetSFXMute(true);
    GameSounds::Play(eGameSound::PickUp);
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_TRUE(effects.IsMuted()); // plays on, silently
    EXPECT_FALSE(ui.IsPlaying());
    sound.SetSFXMute(false);
    EXPECT_FALSE(effects.IsMuted());
}

// Picking up, throwing, the lid, the water and the exit sound in play; here the pick-up.
TEST(GameSounds, PickingUpABodySoundsOnTheEffectsChannel) {
    PlayedGame g(1);
    g.Tap(g.Centre());
    AudioSource& effects = *SoundManager::Instance()->SFXGameAudioSource;
    g.Frames(60); // the start tap's click has ended
    DeadBody* body = g.Find<DeadBody>();
    ASSERT_TRUE(g.SteerUntil([&] { return body->GetTransform().Position(); },
                             [&] { return g.Player().IsHoldingBody(); }, 3600));
    EXPECT_TRUE(effects.IsPlaying());
}

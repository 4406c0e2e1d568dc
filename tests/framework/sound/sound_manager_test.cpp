/*
 * Checks music, effect channels, volumes, fades, pauses and clip loading of the sound manager, on
 * a silent backend with stepped frames in place of real playback. Each play is checked through the
 * audio source it ends up on: its clip, time, volume and state. Effects return a running id that
 * is looked up to find the channel, so an id and a channel number are different things. Expected
 * times are counted in frames of 1/60 s, which makes the order and number of steps part of each
 * test. Further fixtures add a short jingle for interval loops, and WAV files on disk for
 * preloading.
 */
#include <cmath>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "framework/sound/SoundManager.h"
#include "platform/headless/NullAudio.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"

using engine::AudioClip;
using engine::AudioSource;
using TQUL::Manager::SoundManager;
using SEType = SoundManager::SEType;
namespace fs = std::filesystem;

namespace {

// Builds a mono clip of constant samples whose length is exact: 0.5 s at 1000 samples a second
// gives 500. Rounding keeps a product just below a whole number from losing a sample.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    constexpr int rate = 1000;
    std::vector<int16_t> pcm(static_cast<size_t>(std::lround(seconds * rate)), 1000);
    return AudioClip::FromPcm(name, 1, rate, std::move(pcm));
}

class SoundTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Clears static state from earlier tests before the manager is made; a manager still
        // registered would make the new one stand down.
        engine::Statics::ResetStatics();
        // Adds the audio system only if the world has none, so that clips are not advanced by two
        // of them.
        if (!engine::World::System<engine::AudioSystem>()) engine::World::AddSystem(std::make_unique<engine::AudioSystem>());
        ASSERT_TRUE(engine::Audio::SetBackend(std::make_unique<platform::NullAudio>()));
        sm = engine::GameObject::Create("Common")->AddComponent<SoundManager>();
        // Everything below needs this manager to be the active one, as a manager that stands down
        // has no channels.
        ASSERT_EQ(SoundManager::Inst, sm);
        // Music clips are named like files: the last path part.
        sm->RegisterSoundData("Sound/BGM/a", Clip("a", 3.0f));
        sm->RegisterSoundData("Sound/BGM/b", Clip("b", 3.0f));
        // Effects last 2 s and music 3 s, longer than most tests step between checks, so a stopped
        // source was stopped by the manager and did not simply run out.
        sm->RegisterSoundData("se/x", Clip("x", 2.0f));
        sm->RegisterSoundData("se/y", Clip("y", 2.0f));
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Statics::ResetStatics();
        engine::Audio::SetBackend(nullptr);
    }
    AudioSource* Bgm() const { return sm->BGMSource(); }
    AudioSource* Se(int c) const { return sm->SESource(c); }
    // A source without a clip reads as "(none)", so a failed comparison prints a name and does not
    // crash on null.
    std::string BgmName() const { return Bgm()->Clip() ? Bgm()->Clip()->Name() : std::string("(none)"); }

    SoundManager* sm = nullptr;
};

// ---------------------------------------------------------------- effect channels

TEST_F(SoundTest, TypeNoneRoundRobinsOverItsTwoChannelsAndCutsOffTheOldest) {
    // The returned values 0, 1 and 2 count plays. They match the channels only at first: the third
    // play has id 2 but sits on channel 0.
    int first = sm->PlaySE("se/x");
    int second = sm->PlaySE("se/y");
    // Lets six frames pass so that a restarted channel (time 0) can be told from one that played
    // on (6 frames).
    Step(6);
    int third = sm->PlaySE("se/y");

    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(sm->FindSEChannel(first), -1) << "the third play took the first one's channel";
    EXPECT_EQ(sm->FindSEChannel(second), 1);
    EXPECT_EQ(sm->FindSEChannel(third), 0);
    // Channel 0 restarted with the third sound; channel 1 plays on.
    EXPECT_EQ(Se(0)->Clip()->Name(), "y");
    EXPECT_NEAR(Se(0)->Time(), 0.0f, 1e-5f);
    EXPECT_NEAR(Se(1)->Time(), 6 * dt, 1e-4f);
    EXPECT_TRUE(Se(1)->IsPlaying());
    for (int c = 2; c < SoundManager::SE_MAX; ++c) EXPECT_FALSE(Se(c)->IsPlaying()) << "channel " << c;
}

TEST_F(SoundTest, EachTypeUsesItsOwnBlockOfChannels) {
    for (int t = 0; t < SoundManager::SE_TYPE_COUNT; ++t) {
        const int start = SoundManager::IDX_SE_START[static_cast<size_t>(t)];
        // The end index is exclusive, so a block holds end minus start channels. The None block
        // runs from 0 to 2, and its plays land on channels 0, 1 and 0 again.
        const int end = SoundManager::IDX_SE_END[static_cast<size_t>(t)];
        // One more play than the block holds wraps to the block's first channel.
        for (int k = 0; k <= end - start; ++k) {
            int id = sm->PlaySE("se/x", static_cast<SEType>(t));
            int expected = k < end - start ? start + k : start;
            EXPECT_EQ(sm->FindSEChannel(id), expected) << "type " << t << " play " << k;
        }
    }
    // The last block ends exactly at the channel count, so a type's index can never run past the
    // array.
    EXPECT_EQ(SoundManager::IDX_SE_END.back(), SoundManager::SE_MAX);
}

struct CooldownCase {
    const char* name;
    SEType type;
    bool secondRefused;
};
// The test framework finds this overload by argument type and prints the case's name in place of
// its raw bytes.
void PrintTo(const CooldownCase& c, std::ostream* os) { *os << c.name; }

class SoundCooldown : public SoundTest, public ::testing::WithParamInterface<CooldownCase> {};

TEST_P(SoundCooldown, SecondPlayWithinTheCooldown) {
    const SEType type = GetParam().type;
    // The last argument is the cool-down in seconds; it belongs to the channel used, not to the
    // whole type.
    int first = sm->PlaySE("se/x", type, 1.0f, 0.5f);
    ASSERT_GE(first, 0);
    Step(15); // 0.25 s
    int second = sm->PlaySE("se/y", type, 1.0f, 0.5f);
    if (GetParam().secondRefused) {
        EXPECT_EQ(second, -1);
        EXPECT_EQ(Se(sm->FindSEChannel(first))->Clip()->Name(), "x") << "a refused play must not touch the channel";
        // The refusal advanced nothing: the next play after the cool-down gets the next id.
        Step(16); // past 0.5 s
        EXPECT_EQ(sm->PlaySE("se/y", type, 1.0f, 0.5f), first + 1);
    } else {
        ASSERT_GE(second, 0);
        // With two channels the second play moves on to the one with no cool-down running, so it
        // is accepted and the first sound goes on.
        EXPECT_NE(sm->FindSEChannel(second), sm->FindSEChannel(first));
        EXPECT_TRUE(Se(sm->FindSEChannel(first))->IsPlaying());
    }
}

// The pair differs in block size: Voice1 has one channel, so its next play must meet the
// cool-down, while None has a second one to turn to.
INSTANTIATE_TEST_SUITE_P(Sound, SoundCooldown,
                         ::testing::Values(CooldownCase{"OneChannelType", SEType::Voice1, true},
                                           CooldownCase{"TwoChannelType", SEType::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundTest, CooldownsRunOnGameTimeSoAPausedGameKeepsThem) {
    ASSERT_GE(sm->PlaySE("se/x", SEType::Voice1, 1.0f, 0.5f), 0);
    engine::Time::SetTimeScale(0.0f);
    // 60 frames are a full second of real time, twice the cool-down, yet no game time passes at
    // scale 0 and the play is still refused.
    Step(60);
    EXPECT_EQ(sm->PlaySE("se/x", SEType::Voice1), -1);
    engine::Time::SetTimeScale(1.0f);
    // 31 frames are about 0.517 s of game time, just past the 0.5 s cool-down.
    Step(31);
    EXPECT_GE(sm->PlaySE("se/x", SEType::Voice1), 0);
}

TEST_F(SoundTest, ABombExplodeHalvesTheOthersOfItsTypeStillPlaying) {
    sm->PlaySE("se/x", SEType::None);
    // Each of these plays already halves the ones before it, so channels 8 to 11 end at 0.125,
    // 0.25, 0.5 and 1. That is why the volumes are recorded first and not assumed to be 1.
    for (int k = 0; k < 4; ++k) sm->PlaySE("se/x", SEType::BombExplode); // channels 8..11
    std::vector<float> before;
    for (int c = 8; c < 12; ++c) before.push_back(Se(c)->Volume());

    int id = sm->PlaySE("se/y", SEType::BombExplode);
    ASSERT_EQ(sm->FindSEChannel(id), 12);
    EXPECT_FLOAT_EQ(Se(12)->Volume(), 1.0f);
    // The fifth play halves them once more, for example channel 11 from 1 to 0.5, while its own
    // channel 12 starts at full volume.
    for (int c = 8; c < 12; ++c) EXPECT_FLOAT_EQ(Se(c)->Volume(), before[static_cast<size_t>(c - 8)] * 0.5f) << c;
    EXPECT_FLOAT_EQ(Se(0)->Volume(), 1.0f) << "other types are left alone";

    // A None play changes no other channel.
    std::vector<float> all;
    for (int c = 0; c < SoundManager::SE_MAX; ++c) all.push_back(Se(c)->Volume());
    int none = sm->PlaySE("se/x", SEType::None);
    const int noneChannel = sm->FindSEChannel(none);
    for (int c = 0; c < SoundManager::SE_MAX; ++c) {
        // The channel that took the new play is skipped, since its volume is set by that play.
        if (c == noneChannel) continue;
        EXPECT_FLOAT_EQ(Se(c)->Volume(), all[static_cast<size_t>(c)]) << c;
    }
}

TEST_F(SoundTest, AnIdOnlyFindsTheChannelThatPlayedIt) {
    // The first id is 0: it must reach the BombTouch channel, not the untouched channel 0.
    int id = sm->PlaySE("se/y", SEType::BombTouch);
    ASSERT_EQ(id, 0);
    EXPECT_EQ(sm->FindSEChannel(id), 2);
    // A second sound on channel 13 acts as a witness: pausing or stopping the first id must not
    // reach it.
    int other = sm->PlaySE("se/x", SEType::Skill);

    sm->PauseSE(id);
    EXPECT_TRUE(Se(2)->IsPaused());
    EXPECT_TRUE(Se(13)->IsPlaying());
    sm->UnPauseSE(id);
    EXPECT_TRUE(Se(2)->IsPlaying());
    sm->StopSE(-1); // what a refused play hands back
    // An id that was never handed out matches no channel and must be ignored, just like -1.
    sm->StopSE(999);
    EXPECT_TRUE(Se(2)->IsPlaying());
    EXPECT_TRUE(Se(13)->IsPlaying());
    sm->StopSE(id);
    EXPECT_FALSE(Se(2)->IsPlaying());
    EXPECT_TRUE(Se(sm->FindSEChannel(other))->IsPlaying());
}

TEST_F(SoundTest, AnUnknownClipPlaysNothingAndSaysSo) {
    int id = sm->PlaySE("se/missing");
    sm->PlayBGM("Sound/BGM/missing");
    Step(2);
    // An unknown clip still uses up an id, unlike a play refused by a cool-down, which returns -1.
    // The caller can't tell from the id that nothing sounds; the log does.
    EXPECT_GE(id, 0);
    for (int c = 0; c < SoundManager::SE_MAX; ++c) EXPECT_FALSE(Se(c)->IsPlaying());
    EXPECT_FALSE(Bgm()->IsPlaying());
    EXPECT_TRUE(HasLog("se/missing"));
    EXPECT_TRUE(HasLog("Sound/BGM/missing"));
}

// ---------------------------------------------------------------- volumes

struct VolumeCase {
    // Inputs are the two percentages and the factor given to the play; the last two fields are the
    // source volumes expected from them.
    int bgmPercent;
    int sePercent;
    float seFactor;
    float bgmVolume;
    float seVolume;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << "bgm " << c.bgmPercent << " se " << c.sePercent << " factor " << c.seFactor << " -> " << c.bgmVolume << " and "
        << c.seVolume;
}

class SoundVolume : public SoundTest, public ::testing::WithParamInterface<VolumeCase> {};

// Music volume is its percentage over 100. Effects also multiply by the play's factor: 80 percent
// with factor 0.5 gives 0.4.
TEST_P(SoundVolume, PercentagesMapToSourceVolumes) {
    const VolumeCase& v = GetParam();
    // Set before the plays, because new percentages are only stored and reach a source when it is
    // started or updated.
    sm->SetVolumeSettings(v.bgmPercent, v.sePercent);
    sm->PlayBGM("Sound/BGM/a");
    int id = sm->PlaySE("se/x", SEType::None, v.seFactor);
    EXPECT_NEAR(Bgm()->Volume(), v.bgmVolume, 1e-6f);
    EXPECT_NEAR(Se(sm->FindSEChannel(id))->Volume(), v.seVolume, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Sound, SoundVolume,
                         ::testing::Values(VolumeCase{70, 100, 1.0f, 0.7f, 1.0f},   // app defaults
                                           VolumeCase{50, 80, 0.5f, 0.5f, 0.4f},
                                           VolumeCase{0, 0, 1.0f, 0.0f, 0.0f},
                                           VolumeCase{150, -5, 1.0f, 1.0f, 0.0f})); // clamped to 0..100

TEST_F(SoundTest, UpdateVolumeReappliesNewPercentagesToWhatPlays) {
    sm->PlayBGM("Sound/BGM/a");
    int id = sm->PlaySE("se/x", SEType::None, 0.5f);
    sm->SetVolumeSettings(40, 60);
    EXPECT_NEAR(Bgm()->Volume(), 0.7f, 1e-6f) << "stored only, until UpdateVolume";
    sm->UpdateVolume();
    EXPECT_NEAR(Bgm()->Volume(), 0.4f, 1e-6f);
    // The play's own factor is remembered: 60 percent times 0.5 gives 0.3. Channel 1 has played
    // nothing and counts with factor 1, so it gets 0.6.
    EXPECT_NEAR(Se(sm->FindSEChannel(id))->Volume(), 0.3f, 1e-6f);
    EXPECT_NEAR(Se(1)->Volume(), 0.6f, 1e-6f);

    sm->UpdateSEVolume(1, 0.25f); // as given, no percentage
    EXPECT_NEAR(Se(1)->Volume(), 0.25f, 1e-6f);
    // Both ends are tried, one past the last channel and one before the first; neither may touch
    // memory outside the array.
    sm->UpdateSEVolume(SoundManager::SE_MAX, 0.1f); // out of range: nothing
    sm->UpdateSEVolume(-1, 0.1f);
}

// ---------------------------------------------------------------- music

TEST_F(SoundTest, SwitchingBackWithFromTimeKeptResumesWhereTheTrackWasReplaced) {
    sm->PlayBGM("Sound/BGM/a");
    EXPECT_TRUE(Bgm()->Loop());
    // 30 frames are 0.5 s, the position that must be remembered for a when b replaces it.
    Step(30);
    sm->PlayBGM("Sound/BGM/b");
    EXPECT_EQ(BgmName(), "b");
    EXPECT_NEAR(Bgm()->Time(), 0.0f, 1e-6f);
    Step(12);
    // The second argument is the fade time, where 0 switches at once; the third asks to resume
    // from the remembered position.
    sm->PlayBGM("Sound/BGM/a", 0.0f, true);
    EXPECT_EQ(BgmName(), "a");
    EXPECT_NEAR(Bgm()->Time(), 0.5f, 1e-4f);
    Step(6);
    EXPECT_NEAR(Bgm()->Time(), 0.6f, 1e-4f);
    sm->PlayBGM("Sound/BGM/b", 0.0f, false);
    EXPECT_NEAR(Bgm()->Time(), 0.0f, 1e-6f) << "without fromTimeKept the track starts over";
    // No frame has passed since b restarted, so resuming gives 0. The 0.2 s at which b was
    // replaced earlier must no longer count.
    sm->PlayBGM("Sound/BGM/b", 0.0f, true);
    EXPECT_NEAR(Bgm()->Time(), 0.0f, 1e-6f);
}

TEST_F(SoundTest, AFadeSwitchFadesLinearlyOnRealTimeThenStartsTheNextTrackAtFullVolume) {
    sm->PlayBGM("Sound/BGM/a");
    // These six frames are the base for the loop below, which waits for absolute frame numbers 6 +
    // k.
    Step(6);
    engine::Time::SetTimeScale(0.0f); // the game is paused: the fade still runs
    sm->PlayBGM("Sound/BGM/b", 2.0f, false);

    // Frame k of the fade sets (2 - (k-1)dt)/2 of the 70% music volume.
    for (int k : {1, 30, 60, 119}) {
        while (engine::Time::FrameCount() < 6 + k) Step();
        EXPECT_EQ(BgmName(), "a") << "frame " << k;
        // At k = 30 the fade has 1 - 29/120 of its volume left, so 0.7 becomes about 0.531. At k =
        // 1 it is still the full 0.7.
        EXPECT_NEAR(Bgm()->Volume(), 0.7f * (1.0f - (k - 1) / 120.0f), 1e-4f) << "frame " << k;
    }
    Step(); // frame 120: 2 s of real time
    EXPECT_EQ(BgmName(), "b");
    EXPECT_TRUE(Bgm()->IsPlaying());
    EXPECT_TRUE(Bgm()->Loop());
    EXPECT_NEAR(Bgm()->Volume(), 0.7f, 1e-6f);
    EXPECT_NEAR(Bgm()->Time(), dt, 1e-4f) << "from 0, one frame played";

    // a was kept where the fade ended: 6 + 119 played frames into its 3 s loop.
    sm->PlayBGM("Sound/BGM/a", 0.0f, true);
    // 125 frames are about 2.08 s, still inside the 3 s clip, so the position has not wrapped.
    EXPECT_NEAR(Bgm()->Time(), 125 * dt, 1e-3f);
}

TEST_F(SoundTest, StopBGMWithATimeFadesOutAndStaysSilent) {
    sm->PlayBGM("Sound/BGM/a");
    // A fade of 0.5 s takes 30 frames: the music must still play after 29 and be silent after one
    // more.
    sm->StopBGM(0.5f);
    Step(29);
    EXPECT_TRUE(Bgm()->IsPlaying());
    Step();
    EXPECT_FALSE(Bgm()->IsPlaying());
    // One more second of silence shows that no queued track starts when the fade is over.
    Step(60);
    EXPECT_FALSE(Bgm()->IsPlaying());
    sm->PlayBGM("Sound/BGM/a", 0.0f, true);
    EXPECT_NEAR(Bgm()->Time(), 29 * dt, 1e-4f) << "kept where the fade stopped it";

    sm->StopBGM(0.0f);
    EXPECT_FALSE(Bgm()->IsPlaying());
}

TEST_F(SoundTest, ATrackQueuedBeforeAStopFadeStillStartsAfterIt) {
    sm->PlayBGM("Sound/BGM/a");
    sm->PlayBGM("Sound/BGM/b", 1.0f);
    // The shorter stop fade takes over from the 1 s switch fade, so b starts after 30 frames and
    // not 60. The stop ends a, but does not drop the track already waiting.
    sm->StopBGM(0.5f);
    Step(30);
    EXPECT_EQ(BgmName(), "b");
    EXPECT_TRUE(Bgm()->IsPlaying());
}

TEST_F(SoundTest, AnImmediateSwitchDuringAFadeCancelsTheFade) {
    sm->PlayBGM("Sound/BGM/a");
    sm->PlayBGM("Sound/BGM/b", 1.0f);
    // Half of the 1 s fade has run, so the volume is already lowered when the immediate switch
    // comes and has to be restored.
    Step(30);
    sm->PlayBGM("Sound/BGM/a");
    // Runs past the moment the old fade would have ended; if it were still active, b would be
    // playing by now.
    Step(60);
    EXPECT_EQ(BgmName(), "a");
    EXPECT_TRUE(Bgm()->IsPlaying());
    EXPECT_NEAR(Bgm()->Volume(), 0.7f, 1e-6f);
}

TEST_F(SoundTest, PausedMusicHoldsItsFade) {
    sm->PlayBGM("Sound/BGM/a");
    sm->PlayBGM("Sound/BGM/b", 0.5f);
    // Half of the 30-frame fade runs before the pause, and the other half must be left when the
    // music resumes.
    Step(15);
    sm->PauseSound(); // an advert covers the screen
    // Two seconds are far more than the fade has left, so a fade that ignored the pause would have
    // switched tracks here.
    Step(120);
    EXPECT_EQ(BgmName(), "a") << "the next track must not start under the advert";
    EXPECT_FALSE(Bgm()->IsPlaying());
    sm->UnPauseSound();
    Step(15);
    EXPECT_EQ(BgmName(), "b");
    EXPECT_TRUE(Bgm()->IsPlaying());
}

TEST_F(SoundTest, PitchStepsMoveThePlayheadBySemitones) {
    sm->PlayBGM("Sound/BGM/a");
    // The base raised to the number of semitones gives the pitch factor; twelve of them must come
    // out as 2.
    sm->ChangePitchBGM(std::pow(SoundManager::MUSIC_SCALE_BASE, 12.0f)); // one octave up
    Step(30);
    EXPECT_NEAR(Bgm()->Pitch(), 2.0f, 1e-5f);
    // 30 frames are 0.5 s of real time, and at double pitch the playhead covers 1.0 s of the clip.
    EXPECT_NEAR(Bgm()->Time(), 1.0f, 1e-3f);
}

// ---------------------------------------------------------------- interval loop

class SoundIntervalLoop : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // Half a second is 30 frames, short enough for several rounds of clip and gap in one test.
        sm->RegisterSoundData("Sound/BGM/jingle", Clip("jingle", 0.5f));
    }
    // Frames until the music next plays, from a stopped channel.
    int FramesUntilPlaying(int max = 600) {
        for (int n = 0; n < max; ++n) {
            // Tested before stepping, so a channel that already plays gives 0. If nothing plays
            // within max frames the result is -1, which tests use to prove lasting silence.
            if (Bgm()->IsPlaying()) return n;
            Step();
        }
        return -1;
    }
};

TEST_F(SoundIntervalLoop, PlaysOnceThenAgainAfterTheIntervalEachTime) {
    sm->PlayBGMLoopWithInterval("Sound/BGM/jingle", 0.25f);
    // The source itself must not loop, or the clip would restart at once and leave no gap.
    EXPECT_FALSE(Bgm()->Loop());
    EXPECT_NEAR(Bgm()->Volume(), 0.7f, 1e-6f);
    EXPECT_TRUE(Bgm()->IsPlaying());
    // Frames (1/60 s) at which the clip ends and starts again, over three rounds.
    std::vector<int> ends, starts;
    bool playing = true;
    for (int frame = 1; frame <= 250; ++frame) {
        Step();
        // Compares with the state of the previous frame, so one entry is recorded per change and
        // not per frame.
        if (playing && !Bgm()->IsPlaying()) ends.push_back(frame);
        if (!playing && Bgm()->IsPlaying()) starts.push_back(frame);
        playing = Bgm()->IsPlaying();
    }
    ASSERT_GE(ends.size(), 3u);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(ends[0], 30) << "0.5 s of clip";
    for (size_t k = 0; k < 3; ++k) {
        // The end is noticed at the next fixed step (0.02 s), then the interval runs: the
        // replay comes 0.25 s after the end, give or take the two frames that takes.
        int gap = starts[k] - ends[k];
        EXPECT_GE(gap, 15) << "round " << k;
        EXPECT_LE(gap, 17) << "round " << k;
        // The end after the third start may or may not have been recorded, so the length is
        // checked only where an end exists.
        if (k + 1 < ends.size()) {
            EXPECT_EQ(ends[k + 1] - starts[k], 29) << "plays 0.5 s again (its first frame played in the start frame)";
        }
    }
    EXPECT_TRUE(sm->IsBGMLoopWithInterval());

    sm->StopBGM(0.0f);
    EXPECT_FALSE(sm->IsBGMLoopWithInterval());
    EXPECT_EQ(FramesUntilPlaying(120), -1);
}

TEST_F(SoundIntervalLoop, SwitchingTrackOrFadingOutEndsTheLoop) {
    sm->PlayBGMLoopWithInterval("Sound/BGM/jingle", 0.1f);
    Step(10);
    // An ordinary play must cancel the loop. The long run after it covers several gaps of 0.1 s,
    // in any of which the jingle could have come back.
    sm->PlayBGM("Sound/BGM/a");
    EXPECT_FALSE(sm->IsBGMLoopWithInterval());
    Step(120);
    EXPECT_EQ(BgmName(), "a");

    sm->PlayBGMLoopWithInterval("Sound/BGM/jingle", 0.1f);
    sm->StopBGM(0.2f);
    // 12 frames are the 0.2 s fade; the loop counts as ended once the fade is complete.
    Step(12);
    EXPECT_FALSE(sm->IsBGMLoopWithInterval());
    EXPECT_EQ(FramesUntilPlaying(120), -1);
}

TEST_F(SoundIntervalLoop, APauseDuringTheGapHoldsTheReplay) {
    sm->PlayBGMLoopWithInterval("Sound/BGM/jingle", 0.25f);
    Step(33); // ended, waiting
    ASSERT_FALSE(Bgm()->IsPlaying());
    sm->PauseSound();
    // The pause lasts 1 s, longer than what is left of the 0.25 s gap, so the replay falls due
    // while paused.
    Step(60);
    EXPECT_FALSE(Bgm()->IsPlaying());
    sm->UnPauseSound();
    int frames = FramesUntilPlaying(5);
    EXPECT_GE(frames, 0);
    // The replay comes almost at once and not after the rest of the gap: a pause holds back the
    // start, while the waiting time itself runs on.
    EXPECT_LE(frames, 2);
}

// ---------------------------------------------------------------- pause for adverts

TEST_F(SoundTest, PauseSoundKeepsPositionsAndUnpauseResumesOnlyWhatWasPaused) {
    sm->PlayBGM("Sound/BGM/a");
    int running = sm->PlaySE("se/x", SEType::Skill);
    int stopped = sm->PlaySE("se/y", SEType::Voice1);
    sm->RegisterSoundData("unique/loop", Clip("loop", 1.0f));
    sm->PlayUniqueSE("unique/loop", 0.3f, true);
    Step(12);
    // Stopped before the pause, so it must stay silent when everything is resumed.
    sm->StopSE(stopped);

    sm->PauseSound();
    AudioSource* se = Se(sm->FindSEChannel(running));
    AudioSource* unique = sm->UniqueSESource("unique/loop");
    ASSERT_NE(unique, nullptr);
    EXPECT_TRUE(Bgm()->IsPaused());
    EXPECT_TRUE(se->IsPaused());
    EXPECT_TRUE(unique->IsPlaying()) << "unique channels are not the advert's business";
    Step(60);
    // Sixty paused frames must not move the playheads, which stay at the 12 frames played before.
    EXPECT_NEAR(Bgm()->Time(), 12 * dt, 1e-4f);
    EXPECT_NEAR(se->Time(), 12 * dt, 1e-4f);

    sm->UnPauseSound();
    EXPECT_TRUE(Bgm()->IsPlaying());
    EXPECT_TRUE(se->IsPlaying());
    EXPECT_FALSE(Se(sm->FindSEChannel(stopped))->IsPlaying());
    Step(6);
    // 12 frames before the pause plus 6 after it: the music went on from where it stood and did
    // not restart.
    EXPECT_NEAR(Bgm()->Time(), 18 * dt, 1e-4f);
}

TEST_F(SoundTest, UniqueEffectsHaveOneDedicatedChannelPerPath) {
    sm->RegisterSoundData("unique/a", Clip("ua", 0.5f));
    // The second argument is the volume, the third whether it loops.
    sm->PlayUniqueSE("unique/a", 0.3f, true);
    AudioSource* ch = sm->UniqueSESource("unique/a");
    ASSERT_NE(ch, nullptr);
    for (int c = 0; c < SoundManager::SE_MAX; ++c) EXPECT_NE(ch, Se(c));
    EXPECT_TRUE(ch->Loop());
    EXPECT_NEAR(ch->Volume(), 0.3f, 1e-6f) << "as given, no percentage";
    // 45 frames are 0.75 s, beyond the 0.5 s clip, so a source that still plays must have looped.
    Step(45);
    EXPECT_TRUE(ch->IsPlaying()) << "looping past its end";

    sm->PlayUniqueSE("unique/a", 0.6f, false);
    // Playing the same path again reuses its channel, so a pointer fetched earlier stays usable.
    EXPECT_EQ(sm->UniqueSESource("unique/a"), ch);
    sm->PauseUniqueSE("unique/a");
    EXPECT_TRUE(ch->IsPaused());
    sm->UnPauseUniqueSE("unique/a");
    EXPECT_TRUE(ch->IsPlaying());
    sm->SetVolumeUniqueSE("unique/a", 0.2f);
    EXPECT_NEAR(ch->Volume(), 0.2f, 1e-6f);
    // Stops the numbered channels only; a unique effect has to be stopped by its own path.
    sm->StopAllSE();
    EXPECT_TRUE(ch->IsPlaying());
    sm->StopUniqueSE("unique/a");
    EXPECT_FALSE(ch->IsPlaying());
}

// ---------------------------------------------------------------- preload and tables

class SoundPreload : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        // The process id and test name in the folder name keep tests that run at the same time out
        // of each other's files.
        root = fs::temp_directory_path() / ("cs_sound_test_" + std::to_string(::getpid()) +
                                            "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "Sound" / "SE");
        WriteWav("Sound/SE/tap", Clip("tap", 0.2f));
        WriteWav("Sound/SE/chime", Clip("chime", 0.3f));
        engine::Resources::SetRoot(root.string());
        // The resources know nothing of the clip type, so the decoder hands back an untyped shared
        // pointer that holds an audio clip.
        engine::Resources::SetAudioDecoder([](const std::vector<uint8_t>& bytes, const std::string& name,
                                              std::string& error) -> std::shared_ptr<void> {
            return engine::Wav::Decode(name, bytes, &error);
        });
    }
    void TearDown() override {
        SoundTest::TearDown();
        engine::Resources::SetAudioDecoder(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Takes the path without extension, as a preload does, and adds .wav. The folder must already
    // exist, since an output stream does not create one.
    void WriteWav(const std::string& path, const std::shared_ptr<AudioClip>& clip) {
        auto bytes = engine::Wav::Encode16(*clip);
        std::ofstream(root / (path + ".wav"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // File reads happen on the resources' worker thread: give it a moment between frames.
    bool StepUntilLoaded(const std::function<bool()>& done) {
        // Frames alone pass faster than a disk read, so each unfinished check sleeps 1 ms. Up to
        // 2000 steps gives slow reads about two seconds or more.
        return StepUntil([&] {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }, 2000);
    }
    void Run(engine::Routine routine) {
        engine::Coroutine c = sm->StartCoroutine(std::move(routine));
        ASSERT_TRUE(StepUntilLoaded([&] { return c.IsDone(); }));
    }

    fs::path root;
};

TEST_F(SoundPreload, LoadsFromTheResourcesAndTheClipPlays) {
    // The second argument asks for the permanent table and the third for a load from the local
    // resources.
    engine::Coroutine c = sm->StartCoroutine(sm->PreloadSE("Sound/SE/tap", false, true));
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/tap"), nullptr) << "loading takes frames";
    ASSERT_TRUE(StepUntilLoaded([&] { return c.IsDone(); }));
    auto clip = sm->GetAudioClip("Sound/SE/tap");
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 0.2f, 1e-3f);
    int id = sm->PlaySE("Sound/SE/tap");
    EXPECT_TRUE(Se(sm->FindSEChannel(id))->IsPlaying());
}

TEST_F(SoundPreload, CountedClipsNeedAnUnloadPerPreloadAndPermanentOnesStay) {
    Run(sm->PreloadSE("Sound/SE/tap", false, true));
    Run(sm->PreloadSE("Sound/SE/tap", false, true)); // already loaded: counted all the same
    Run(sm->PreloadSE("Sound/SE/chime", true, true));
    Run(sm->PreloadSE("Sound/SE/chime", true, true));

    // The clip was preloaded twice, so this lowers its count to 1 and keeps it; the next unload
    // reaches 0 and drops it.
    sm->UnloadSoundData("Sound/SE/tap");
    EXPECT_NE(sm->GetAudioClip("Sound/SE/tap"), nullptr);
    sm->UnloadSoundData("Sound/SE/tap");
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/tap"), nullptr);

    sm->UnloadSoundData("Sound/SE/chime"); // never counted
    EXPECT_NE(sm->GetAudioClip("Sound/SE/chime"), nullptr);

    Run(sm->PreloadSE("Sound/SE/tap", false, true));
    // Clears the counted table whatever the counts are, but leaves the permanent one, where chime
    // lives.
    sm->UnloadSoundDataAll();
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/tap"), nullptr);
    EXPECT_EQ(sm->GetAudioClip("se/x"), nullptr) << "registered clips are counted-table clips too";
    EXPECT_NE(sm->GetAudioClip("Sound/SE/chime"), nullptr);
    // After the unload-all a fresh preload starts counting from zero.
    Run(sm->PreloadSE("Sound/SE/tap", false, true));
    sm->UnloadSoundData("Sound/SE/tap");
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/tap"), nullptr);
}

TEST_F(SoundPreload, AMissingFileOrABundleRegistersAnEmptyEntryAndFinishes) {
    // The routine must finish even if the file does not exist, or a caller waiting on the preload
    // would hang.
    Run(sm->PreloadSE("Sound/SE/nothing_here", false, true));
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/nothing_here"), nullptr);
    // The bundle path finishes at once.
    engine::Coroutine c = sm->StartCoroutine(sm->PreloadBGM("Sound/SE/tap", true, false));
    EXPECT_TRUE(c.IsDone());
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/tap"), nullptr);
    // The empty entry stays: a later local preload of the name finds it and loads nothing.
    Run(sm->PreloadSE("Sound/SE/tap", true, true));
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/tap"), nullptr);
}

TEST_F(SoundPreload, TablesAreSearchedPermanentFirstAndTheFirstRegistrationStays) {
    auto counted = Clip("counted", 0.1f);
    auto permanent = Clip("permanent", 0.1f);
    auto voice = Clip("voice", 0.1f);
    // Registers the same name from the lowest-ranked table upwards, so each later table must hide
    // the one before: voice, then counted, then permanent.
    sm->RegisterVoiceData("n", voice);
    EXPECT_EQ(sm->GetAudioClip("n"), voice);
    sm->RegisterSoundData("n", counted);
    EXPECT_EQ(sm->GetAudioClip("n"), counted);
    sm->RegisterSoundDataParmanent("n", permanent);
    // A second registration under a taken name is ignored, so the clip already in use is not
    // swapped.
    sm->RegisterSoundDataParmanent("n", counted);
    EXPECT_EQ(sm->GetAudioClip("n"), permanent);
    sm->UnloadSoundDataAll();
    EXPECT_EQ(sm->GetAudioClip("n"), permanent);
}

TEST_F(SoundPreload, VoicesAreCountedApartAndSurviveTheUnloadAll) {
    // Voices have their own table and count. Two preloads, one with each flag value, make the
    // count 2, so the clip goes only with the second voice unload.
    Run(sm->PreloadVoiceData("Sound/SE/chime", true)); // counted whatever parmanent says
    Run(sm->PreloadVoiceData("Sound/SE/chime", false));
    sm->UnloadSoundDataAll();
    ASSERT_NE(sm->GetAudioClip("Sound/SE/chime"), nullptr);
    sm->UnloadVoiceData("Sound/SE/chime");
    EXPECT_NE(sm->GetAudioClip("Sound/SE/chime"), nullptr);
    sm->UnloadVoiceData("Sound/SE/chime");
    EXPECT_EQ(sm->GetAudioClip("Sound/SE/chime"), nullptr);
}

TEST_F(SoundTest, ASecondManagerStandsDownAndMakesNoChannels) {
    // Counts sources before the copy is made; an equal number afterwards shows that the copy
    // created none.
    int sources = static_cast<int>(AudioSource::All().size());
    auto* copy = engine::GameObject::Create("Common (2)")->AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Inst, sm);
    EXPECT_EQ(static_cast<int>(AudioSource::All().size()), sources);
    // One source for music and one per effect channel. Unique channels are not in the count, as no
    // unique effect has been played here.
    EXPECT_EQ(sources, 1 + SoundManager::SE_MAX);
    EXPECT_EQ(copy->BGMSource(), nullptr);
}

} // namespace

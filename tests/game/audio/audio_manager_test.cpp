/*
 * Drives AudioManager, the static front that turns effect and music keys into clips and channels
 * of a SoundManager. A headless backend stands in for the sound card, so playing, paused, time and
 * volume can be read back. Effects are dropped until the preload has finished, so most tests begin
 * with StartInitialised. The manager's state is static and outlives its instances, which is why
 * the fixture resets it before and after each test.
 */
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "framework/sound/SoundManager.h"
#include "game/audio/AudioManager.h"
#include "platform/headless/NullAudio.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"

using engine::AudioSource;
using SE = AudioManager::SE;
using TQUL::Manager::SoundManager;

namespace {

class AudioManagerTest : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Statics::ResetStatics();
        AudioManager::ResetStatics(); // not yet registered before the first instance wakes
        // Added only if the world does not have one yet, so that there are not two audio systems.
        if (!engine::World::System<engine::AudioSystem>()) engine::World::AddSystem(std::make_unique<engine::AudioSystem>());
        // The decoder set below calls Audio::LoadClip, which needs this backend when the first
        // file is decoded.
        ASSERT_TRUE(engine::Audio::SetBackend(std::make_unique<platform::NullAudio>()));
        engine::Resources::SetRoot(CS_ASSETS_DIR);
        // Through the backend, as the game decodes: the headless one reads WAV and Ogg Vorbis.
        engine::Resources::SetAudioDecoder([](const std::vector<uint8_t>& bytes, const std::string& name,
                                              std::string& error) -> std::shared_ptr<void> {
            return engine::Audio::LoadClip(name, bytes, &error);
        });
        // The SoundManager sits on its own object, apart from the one AddAudioManager creates.
        // Tests can then destroy the audio object, as a scene change would, and keep the channels
        // and clips.
        sound = engine::GameObject::Create("Common")->AddComponent<SoundManager>();
    }
    void TearDown() override {
        // The base class tears down first, while the backend and the decoder are still set. The
        // backend is the last to go.
        EngineTest::TearDown();
        engine::Statics::ResetStatics();
        AudioManager::ResetStatics();
        engine::Resources::SetAudioDecoder(nullptr);
        engine::Audio::SetBackend(nullptr);
    }
    static AudioManager* AddAudioManager() { return engine::GameObject::Create("Audio")->AddComponent<AudioManager>(); }
    // Files are read on the resources' worker thread: give it a moment between frames.
    bool StepUntilLoaded(const std::function<bool()>& done) {
        // Sleeps only after a check that failed, so a finished load costs no delay.
        return StepUntil([&] {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return false;
        }, 3000);
    }
    // Once this has succeeded, plays are no longer dropped.
    void StartInitialised() {
        AddAudioManager();
        ASSERT_TRUE(StepUntilLoaded([] { return AudioManager::IsInitialized(); }));
    }
    // Goes in two steps: SEIndexList gives the index of the key's latest play, and the
    // SoundManager finds the channel that holds that index now. A key with no entry, because it
    // was not played or was stopped, gives null.
    AudioSource* ChannelOf(SE key) const {
        auto it = AudioManager::SEIndexList.find(key);
        return it == AudioManager::SEIndexList.end() ? nullptr : sound->SESource(sound->FindSEChannel(it->second));
    }

    SoundManager* sound = nullptr;
};

TEST_F(AudioManagerTest, PreloadsEveryEffectAsAPermanentClip) {
    AddAudioManager();
    Step();
    // One frame is enough to fix the total. It is larger than the nine effect files because music
    // is preloaded as well, which the loop over BGMNameList checks.
    EXPECT_EQ(AudioManager::loadedDenom, 10.0f);
    EXPECT_FALSE(AudioManager::IsInitialized());
    ASSERT_TRUE(StepUntilLoaded([] { return AudioManager::IsInitialized(); }));
    EXPECT_EQ(AudioManager::loadedNumer, 10.0f);

    // Clips that are not permanent go here, so whatever the loops below still find was loaded as
    // permanent.
    sound->UnloadSoundDataAll(); // what every scene change does
    for (const auto& [key, name] : AudioManager::SENameList) {
        EXPECT_EQ(AudioManager::CreateSEPath(key), "Sound/SE/" + name);
        auto clip = sound->GetAudioClip(AudioManager::CreateSEPath(key));
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
    }
    for (const auto& [key, name] : AudioManager::BGMNameList) {
        auto clip = sound->GetAudioClip(AudioManager::BGMPath + name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->Name(), name);
    }
}

TEST_F(AudioManagerTest, PlaysBeforeThePreloadHasFinishedAreDropped) {
    AddAudioManager();
    Step();
    AudioManager::PlaySE(SE::BtnPush);
    // A dropped play must not leave an index behind, or ChannelOf and StopSE would take the key
    // for a known one.
    EXPECT_TRUE(AudioManager::SEIndexList.empty());
    ASSERT_TRUE(StepUntilLoaded([] { return AudioManager::IsInitialized(); }));
    // The wait for the preload has just ended, so an effect that had been queued would be playing
    // by now.
    for (int c = 0; c < SoundManager::SE_MAX; ++c) EXPECT_FALSE(sound->SESource(c)->IsPlaying()) << "not queued";

    AudioManager::PlaySE(SE::BtnPush);
    ASSERT_NE(ChannelOf(SE::BtnPush), nullptr);
    EXPECT_TRUE(ChannelOf(SE::BtnPush)->IsPlaying());
    EXPECT_EQ(ChannelOf(SE::BtnPush)->Clip()->Name(), "se_button_push");
}

TEST_F(AudioManagerTest, EffectsShareTheTwoNoneChannelsSoTheThirdCutsOffTheFirst) {
    StartInitialised();
    AudioManager::PlaySE(SE::BtnPush);
    // The list keeps one index per key, so each is copied before the next play replaces it.
    int first = AudioManager::SEIndexList[SE::BtnPush];
    AudioManager::PlaySE(SE::BtnPush);
    int second = AudioManager::SEIndexList[SE::BtnPush];
    AudioManager::PlaySE(SE::BtnPush);
    int third = AudioManager::SEIndexList[SE::BtnPush];
    // An index belongs to a play and not to a channel. The third play takes over channel 0, so the
    // first index no longer leads anywhere while the second still holds channel 1.
    EXPECT_EQ(sound->FindSEChannel(first), -1);
    EXPECT_EQ(sound->FindSEChannel(second), 1);
    EXPECT_EQ(sound->FindSEChannel(third), 0);
}

struct KeyVolumeCase {
    SE key;
    int sePercent;
    float expected;
};
void PrintTo(const KeyVolumeCase& c, std::ostream* os) {
    // A key without a table entry is printed as its number, so such a case can still be told apart
    // in the output.
    auto it = AudioManager::SENameList.find(c.key);
    if (it != AudioManager::SENameList.end())
        *os << it->second;
    else
        *os << "SE " << static_cast<int>(c.key);
    *os << " effects " << c.sePercent << " -> " << c.expected;
}

class AudioManagerVolume : public AudioManagerTest, public ::testing::WithParamInterface<KeyVolumeCase> {};

TEST_P(AudioManagerVolume, KeyFactorTimesTheEffectPercentage) {
    StartInitialised();
    // The 70 has no part in the expected values: only the second percentage scales effects.
    sound->SetVolumeSettings(70, GetParam().sePercent);
    AudioManager::PlaySE(GetParam().key);
    ASSERT_NE(ChannelOf(GetParam().key), nullptr);
    EXPECT_NEAR(ChannelOf(GetParam().key)->Volume(), GetParam().expected, 1e-6f);
}

// Expected volume is the key's own factor times the percentage. BtnPush has 0.8, so 50 percent
// gives 0.4, the same as RakeNormal with its factor of 0.4 at 100 percent.
INSTANTIATE_TEST_SUITE_P(Audio, AudioManagerVolume,
                         ::testing::Values(KeyVolumeCase{SE::BtnPush, 100, 0.8f}, KeyVolumeCase{SE::Coin, 100, 1.0f},
                                           KeyVolumeCase{SE::RakeNormal, 100, 0.4f},
                                           KeyVolumeCase{SE::BtnPush, 50, 0.4f}, KeyVolumeCase{SE::Coin, 50, 0.5f}));

TEST_F(AudioManagerTest, ANewInstanceAfterAReloadDoesNotPreloadAgain) {
    AudioManager* first = AddAudioManager();
    ASSERT_TRUE(StepUntilLoaded([] { return AudioManager::IsInitialized(); }));
    engine::Object::Destroy(first->GetGameObject()); // the scene goes
    Step();
    EXPECT_EQ(AudioManager::Inst(), nullptr);

    AudioManager* second = AddAudioManager();
    // Inst is already set when AddComponent returns, without a frame in between.
    EXPECT_EQ(AudioManager::Inst(), second);
    Step(3);
    // The counters are static and complete from the first instance. A total still at 10 after
    // three frames shows that the second added no loads of its own.
    EXPECT_EQ(AudioManager::loadedDenom, 10.0f);
    EXPECT_TRUE(AudioManager::IsInitialized());
    AudioManager::PlaySE(SE::Coin);
    EXPECT_TRUE(ChannelOf(SE::Coin)->IsPlaying());

    // While one lives, another stands down.
    engine::Ref<AudioManager> duplicate = AddAudioManager();
    // The newcomer does not take over Inst even for a moment, and it is gone after the next step.
    // The Ref turns false then, where a raw pointer would dangle.
    EXPECT_EQ(AudioManager::Inst(), second);
    Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(AudioManager::Inst(), second);
}

TEST_F(AudioManagerTest, ASceneChangeDuringThePreloadStillFinishesIt) {
    AudioManager* first = AddAudioManager();
    Step();
    // The loads were started in the frame before, and their completion must not depend on the
    // instance that asked for them. Otherwise the initialised flag would stay false for the rest
    // of the run.
    engine::Object::Destroy(first->GetGameObject());
    ASSERT_TRUE(StepUntilLoaded([] { return AudioManager::IsInitialized(); }));
    EXPECT_EQ(AudioManager::loadedDenom, 10.0f);
}

TEST_F(AudioManagerTest, MissingFilesStillCompleteTheInitialisationAndPlaySilently) {
    // The process id keeps test processes that run side by side out of each other's directory.
    auto empty = std::filesystem::temp_directory_path() / ("cs_audio_empty_" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    // Replaces the root from SetUp before the AudioManager exists, so its preload looks in the
    // empty directory.
    engine::Resources::SetRoot(empty.string());
    StartInitialised();
    AudioManager::PlaySE(SE::BtnPush);
    // The play still takes a channel and records its index. Only the sound is absent, so callers
    // need no special case for a file that failed to load.
    ASSERT_NE(ChannelOf(SE::BtnPush), nullptr);
    EXPECT_FALSE(ChannelOf(SE::BtnPush)->IsPlaying());
    std::error_code ec;
    // The error_code overload reports a failed clean-up without throwing, so it cannot fail the
    // test.
    std::filesystem::remove_all(empty, ec);
}

TEST_F(AudioManagerTest, SwitchesAndUnknownKeysSilenceEveryPlay) {
    StartInitialised();
    // The switch has to stop each of the three ways to start an effect tried here: a shared
    // channel, a unique channel and a key's own source.
    AudioManager::IsActiveSE = false;
    AudioManager::PlaySE(SE::BtnPush);
    AudioManager::PlayUniqueSE(SE::RakeLeveling, true);
    EXPECT_EQ(AudioManager::NotDuplicatePlay(SE::PutObj), nullptr);
    // Switched back on first, so that the next play is refused because of its key and not because
    // of the switch.
    AudioManager::IsActiveSE = true;
    AudioManager::PlaySE(static_cast<SE>(42));
    EXPECT_TRUE(AudioManager::SEIndexList.empty());
    EXPECT_EQ(sound->UniqueSESource(AudioManager::CreateSEPath(SE::RakeLeveling)), nullptr);
    for (int c = 0; c < SoundManager::SE_MAX; ++c) EXPECT_FALSE(sound->SESource(c)->IsPlaying());
}

TEST_F(AudioManagerTest, StopSEAndStopAllSEStopByKey) {
    StartInitialised();
    AudioManager::PlaySE(SE::RakeStamp);
    AudioManager::PlaySE(SE::ResultShamisen);
    // Both sources are fetched before anything is stopped, since stopping erases the key's index
    // and ChannelOf would then return null.
    AudioSource* stamp = ChannelOf(SE::RakeStamp);
    AudioSource* shamisen = ChannelOf(SE::ResultShamisen);
    AudioManager::StopSE(SE::RakeStamp);
    EXPECT_FALSE(stamp->IsPlaying());
    EXPECT_TRUE(shamisen->IsPlaying());
    EXPECT_EQ(AudioManager::SEIndexList.count(SE::RakeStamp), 0u);
    AudioManager::StopSE(SE::RakeStamp); // no longer known: nothing

    AudioManager::SeVolume(SE::ResultShamisen, 0.5f);
    EXPECT_NEAR(shamisen->Volume(), 0.5f, 1e-6f);

    AudioManager::StopAllSE();
    EXPECT_FALSE(shamisen->IsPlaying());
    EXPECT_TRUE(AudioManager::SEIndexList.empty());
}

TEST_F(AudioManagerTest, NotDuplicatePlayRestartsTheKeysOwnChannel) {
    StartInitialised();
    AudioSource* first = AudioManager::NotDuplicatePlay(SE::PutObj);
    ASSERT_NE(first, nullptr);
    // The source is none of the shared effect channels, so PlaySE calls do not cut it off by
    // taking its channel.
    for (int c = 0; c < SoundManager::SE_MAX; ++c) EXPECT_NE(first, sound->SESource(c));
    EXPECT_EQ(first->Clip()->Name(), "se_object_put");
    EXPECT_EQ(first->GetGameObject(), sound->GetGameObject()) << "on the common scene, not the reloading one";
    Step(6);
    // No fade or delay comes before the clip: after six frames its position is six frame times.
    EXPECT_NEAR(first->Time(), 6 * dt, 1e-4f);
    AudioSource* second = AudioManager::NotDuplicatePlay(SE::PutObj);
    EXPECT_EQ(second, first);
    EXPECT_NEAR(second->Time(), 0.0f, 1e-6f) << "restarted, not overlapped";
    EXPECT_TRUE(second->IsPlaying());

    // The key's own volume factor, with no effect percentage on top.
    sound->SetVolumeSettings(70, 50);
    AudioSource* rake = AudioManager::NotDuplicatePlay(SE::RakeNormal);
    // Each key has a source of its own, so starting this one leaves the first alone.
    EXPECT_NE(rake, first);
    // 0.4 is the factor alone. With the 50 percent set above it would be 0.2.
    EXPECT_NEAR(rake->Volume(), 0.4f, 1e-6f);

    AudioManager::StopAllNotDuplicatePlay();
    // Despite the name of the call, the sources end up paused, which is not the same state as
    // stopped.
    EXPECT_TRUE(first->IsPaused());
    EXPECT_TRUE(rake->IsPaused());
}

TEST_F(AudioManagerTest, UniqueEffectsRunOnTheirOwnChannelUntilStopAll) {
    StartInitialised();
    AudioManager::PlayUniqueSE(SE::RakeBold, true);
    AudioManager::PlaySE(SE::Coin);
    // Unique effects are looked up by clip path and not through SEIndexList, so ChannelOf does not
    // find them.
    AudioSource* unique = sound->UniqueSESource(AudioManager::CreateSEPath(SE::RakeBold));
    ASSERT_NE(unique, nullptr);
    EXPECT_TRUE(unique->Loop());
    EXPECT_NEAR(unique->Volume(), 0.4f, 1e-6f);
    AudioManager::SetVolumeUniqueSE(SE::RakeBold, 0.5f);
    // The given volume multiplies the key's factor and does not replace it: 0.4 * 0.5 = 0.2.
    EXPECT_NEAR(unique->Volume(), 0.2f, 1e-6f);

    AudioManager::PauseAllUniqueSE();
    EXPECT_TRUE(unique->IsPaused());
    AudioManager::UnPauseUniqueSE(SE::RakeBold);
    EXPECT_TRUE(unique->IsPlaying());

    // Covers both kinds of channel, the unique one and the shared one. With 0 they are silent on
    // return, as no frame is stepped before the checks.
    AudioManager::StopAll(0.0f);
    EXPECT_FALSE(unique->IsPlaying());
    EXPECT_FALSE(ChannelOf(SE::Coin)->IsPlaying());
}

TEST_F(AudioManagerTest, MusicCallsReachTheSoundManager) {
    StartInitialised();
    AudioManager::PlayBGM(AudioManager::BGM::Classroom);
    AudioSource* bgm = sound->BGMSource();
    ASSERT_TRUE(bgm->IsPlaying());
    ASSERT_NE(bgm->Clip(), nullptr);
    EXPECT_EQ(bgm->Clip()->Name(), "bgm");
    EXPECT_TRUE(bgm->Loop());
    // The requested track is kept apart from what is playing, and the music switch tests below
    // build on that.
    EXPECT_EQ(AudioManager::RequestedBGM(), AudioManager::BGM::Classroom);
    AudioManager::PauseBGM();
    EXPECT_TRUE(bgm->IsPaused());
    AudioManager::ResumeBGM();
    EXPECT_TRUE(bgm->IsPlaying());
    AudioManager::StopBGM(0.0f);
    EXPECT_FALSE(bgm->IsPlaying());
}

// The music switch, as the settings' sound switch drives it.
class MusicSwitchTest : public AudioManagerTest {
protected:
    AudioSource* Bgm() const { return sound->BGMSource(); }
};

TEST_F(MusicSwitchTest, OnAgainResumesAtOnceWhereItStopped) {
    StartInitialised();
    AudioManager::PlayBGM(AudioManager::BGM::Classroom);
    StepSeconds(3.0);
    // Noted before the switch goes off. If the position ran on during the two silent seconds, the
    // check after switching on would be off by about 2 s, far beyond its 0.1 tolerance.
    const float before = Bgm()->Time();
    ASSERT_GT(before, 2.5f);

    AudioManager::SetActiveBGM(false);
    EXPECT_FALSE(Bgm()->IsPlaying());
    EXPECT_FALSE(Bgm()->IsPaused()) << "stopped, so the advert overlay cannot un-pause it";
    StepSeconds(2.0);
    EXPECT_FALSE(Bgm()->IsPlaying());

    AudioManager::SetActiveBGM(true);
    // No step comes between the switch and this check, so the music has to resume inside the call
    // itself.
    EXPECT_TRUE(Bgm()->IsPlaying()) << "at once, not after a restart";
    EXPECT_NEAR(Bgm()->Time(), before, 0.1f);
    EXPECT_TRUE(Bgm()->Loop());
}

TEST_F(MusicSwitchTest, MusicAskedForWhileOffStartsWhenSwitchedOn) {
    StartInitialised();
    AudioManager::SetActiveBGM(false); // the stored switch, applied at start
    // The request is remembered although nothing sounds, and switching on then starts the track
    // from the beginning.
    AudioManager::PlayBGM(AudioManager::BGM::Classroom);
    EXPECT_FALSE(Bgm()->IsPlaying());
    AudioManager::SetActiveBGM(true);
    ASSERT_TRUE(Bgm()->IsPlaying());
    EXPECT_NEAR(Bgm()->Time(), 0.0f, 0.05f);
}

TEST_F(MusicSwitchTest, SwitchingOnWhatIsOnLeavesAPausedTrackPaused) {
    StartInitialised();
    AudioManager::PlayBGM(AudioManager::BGM::Classroom);
    sound->PauseSound(); // a full-screen advert is up
    // Setting the switch to the value it already has must change nothing. Resuming here would let
    // the music sound under the advert.
    AudioManager::SetActiveBGM(true); // a scene load applies the stored switch
    EXPECT_TRUE(Bgm()->IsPaused());
    sound->UnPauseSound();
    EXPECT_TRUE(Bgm()->IsPlaying());
}

TEST_F(MusicSwitchTest, NoMusicAskedForStaysSilentWhenSwitchedOn) {
    StartInitialised();
    AudioManager::SetActiveBGM(false);
    // A full off and on cycle with no earlier PlayBGM: the requested track is an empty optional,
    // so there is nothing to start.
    AudioManager::SetActiveBGM(true);
    EXPECT_FALSE(Bgm()->IsPlaying());
    EXPECT_FALSE(AudioManager::RequestedBGM().has_value());
}

} // namespace

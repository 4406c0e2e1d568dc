/*
 * Builds a small audible scene around the advert manager and gives tests short helpers to drive it
 * frame by frame. SetUp prepares settings, music, loading icon and message box but leaves the
 * manager out, so a test can still change settings or the network script before calling
 * StartManager. The Start helpers run a flow as a coroutine on the manager and collect its answer
 * in an Outcome. The remaining helpers read the simulated network, the scene or the captured log.
 */
#pragma once
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/ads/AdsManager.h"
#include "framework/config/Settings.h"
#include "framework/shell/LoadingManager.h"
#include "framework/sound/SoundManager.h"
#include "framework/ui/SystemMessage.h"
#include "platform/headless/NullAudio.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/MediationNetwork.h"
#include "support/EngineTest.h"
#include "engine/core/Statics.h"
#include "support/TempDir.h"

namespace adstest {

constexpr const char* kAppKey = "0a1b2c3d4";

// Outcome of one advert flow: how often the callback ran and with what.
struct Outcome {
    int calls = 0;
    // Stays empty until the callback runs, so comparing it with false also fails when no answer
    // came.
    std::optional<bool> result;
    // The lambda holds this object's address, so the Outcome must stay in place and outlive the
    // flow it was passed to.
    TQUL::Manager::AdsManager::ResultCallback Callback() {
        return [this](bool r) {
            ++calls;
            result = r;
        };
    }
};

// The common scene's collaborators as real objects (sound with music playing, the loading
// manager with its icon, the system message) around a started advert manager, on a fresh
// simulated network with short, fixed timings.
class AdsFixture : public cstest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Statics are cleared before the settings below are written; the manager then starts from
        // these values and not from an earlier test's.
        engine::Statics::ResetStatics();
        dir = cstest::TempDir("ads").string();
        ASSERT_FALSE(dir.empty());
        engine::Application::SetPersistentDataPath(dir);

        using TQUL::Config::Settings;
        Settings::Set("ad_app_key", kAppKey);
        // Steps advance 1/60 s, so a 500 ms latency is about 30 frames and the 200 ms banner about
        // 12.
        Settings::Set("ads_interstitial_latency_ms", 500);
        Settings::Set("ads_rewarded_latency_ms", 500);
        Settings::Set("ads_banner_latency_ms", 200);
        Settings::Set("ads_fill_rate", 1.0);
        Settings::Set("ads_interstitial_seconds", 2);
        Settings::Set("ads_rewarded_seconds", 3);

        if (!engine::World::System<engine::AudioSystem>()) engine::World::AddSystem(std::make_unique<engine::AudioSystem>());
        ASSERT_TRUE(engine::Audio::SetBackend(std::make_unique<platform::NullAudio>()));
        sound = engine::GameObject::Create("SoundManager")->AddComponent<TQUL::Manager::SoundManager>();
        std::vector<int16_t> pcm(60000, 1000); // a minute at 1 kHz
        sound->RegisterSoundData("Sound/BGM/theme", engine::AudioClip::FromPcm("theme", 1, 1000, std::move(pcm)));
        sound->PlayBGM("Sound/BGM/theme");

        loading = engine::GameObject::Create("LoadingManager")->AddComponent<TQUL::Manager::LoadingManager>();
        loadingIcon = engine::GameObject::Create("LoadingIcon");
        // Hidden at the start, so LoadingShown() turns true only once a flow has switched the icon
        // on.
        loadingIcon->SetActive(false);
        loading->_loadingObject = loadingIcon;

        engine::World::Build([this] {
            auto* holder = engine::GameObject::Create("SystemMessage");
            auto* root = engine::GameObject::CreateWith<engine::RectTransform>("Root", holder->GetTransform());
            auto* bg = root->AddComponent<engine::Image>();
            auto* text = root->AddComponent<engine::Text>();
            message = holder->AddComponent<TQUL::Utils::SystemMessage>();
            message->SetParts({root, bg, text});
        });
    }

    // The engine goes down first, while the audio backend and the directory still exist. The
    // error_code overload keeps a failed removal from throwing out of the teardown.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Statics::ResetStatics();
        engine::Audio::SetBackend(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Creates the advert manager and runs its first frame (Init and subscriptions).
    void StartManager() {
        ads = engine::GameObject::Create("AdsManager")->AddComponent<TQUL::Manager::AdsManager>();
        Step();
    }

    // The coroutine runs up to its first wait inside this call, so a flow with nothing to wait for
    // has already answered on return.
    void StartRewarded(Outcome& o, std::string placement = "") {
        ads->StartCoroutine(ads->ShowRewardedVideo(o.Callback(), std::move(placement)));
    }
    void StartInterstitial(Outcome& o, std::string placement = "") {
        ads->StartCoroutine(ads->ShowInterstitialVideo(o.Callback(), std::move(placement)));
    }
    // Interstitials load on request, whereas rewarded videos become available after start-up
    // without one.
    void PreloadInterstitial() { ads->StartCoroutine(ads->LoadInterstitialVideo()); }

    // Up to 600 frames, or 10 s, against a simulated latency of 0.5 s.
    bool WaitRewardedAvailable() {
        return StepUntil([] { return sdk::ads::MediationNetwork::IsRewardedVideoAvailable(); }, 600);
    }
    bool WaitInterstitialReady() {
        return StepUntil([] { return sdk::ads::MediationNetwork::IsInterstitialReady(); }, 600);
    }

    // Null while no full-screen advert is up, so check it before dereferencing.
    static sdk::ads::AdOverlay* Overlay() { return sdk::ads::MediationNetwork::CurrentOverlay(); }
    // A reference to the live script: assignments steer the running network.
    static sdk::ads::SimulationScript& Script() { return sdk::ads::MediationNetwork::Script(); }

    bool SoundPaused() const { return sound->BGMSource()->IsPaused(); }
    bool LoadingShown() const { return loadingIcon->ActiveSelf(); }

    // Every log line of the test that contains fragment, in order.
    std::vector<std::string> LogsWith(const std::string& fragment) const {
        std::vector<std::string> out;
        for (const auto& l : logs)
            if (l.find(fragment) != std::string::npos) out.push_back(l);
        return out;
    }
    // Position of the first log line containing fragment, or -1.
    int LogIndex(const std::string& fragment) const {
        for (size_t i = 0; i < logs.size(); ++i)
            if (logs[i].find(fragment) != std::string::npos) return static_cast<int>(i);
        return -1;
    }

    std::string dir;
    TQUL::Manager::SoundManager* sound = nullptr;
    TQUL::Manager::LoadingManager* loading = nullptr;
    engine::GameObject* loadingIcon = nullptr;
    TQUL::Utils::SystemMessage* message = nullptr;
    // Null until StartManager() runs; the flow helpers dereference it.
    TQUL::Manager::AdsManager* ads = nullptr;
};

} // namespace adstest

#pragma once
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include "engine/EngineSystems.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "game/stage/CheatObject.h"
#include "game/stage/ColliderInfo.h"
#include "game/stage/Enemy.h"
#include "game/stage/EnemySight.h"
#include "game/stage/GameParams.h"
#include "game/stage/Player.h"
#include "game/stage/StageHooks.h"
#include "support/EngineTest.h"

namespace stagetest {

// A seat at the origin with its camera looking along +z, one cheat object 5 m ahead (a 1 m box
// filling the middle of the 1080 x 1920 screen), a lift point, and the stage hooks bound to
// plain fields. Play is on.
class StageTest : public cstest::EngineTest {
protected:
    static constexpr glm::vec2 kCentre{540.0f, 960.0f};

    void SetUp() override {
        cstest::EngineTest::SetUp();
        engine::InstallEngineSystems();
        GameParams::State::Inst->Phase = GameParams::Phase::PLAY;

        auto& hooks = StageHooks::Current();
        hooks.isSetting = [this] { return setting; };
        hooks.liftPos = [this](int i) -> engine::Transform* {
            return i >= 0 && i < static_cast<int>(lifts.size()) ? lifts[static_cast<size_t>(i)] : nullptr;
        };
        hooks.gameFinish = [this](bool win) {
            finishes.push_back(win);
            GameParams::State::Inst->Phase = GameParams::Phase::RESULT;
        };
        hooks.closeQuestion = [this] { ++questionCloses; };
        hooks.logHoldObject = [this] { ++holdLogs; };

        auto* seat = engine::GameObject::Create("Seat");
        camera = seat->AddComponent<engine::Camera>();
        player = seat->AddComponent<Player>();
        player->_cheatObjCamera = camera;
        player->_sphereCastRadius = 0.05f;

        auto* lift = engine::GameObject::Create("Lift");
        lift->GetTransform()->SetPosition({0.0f, 1.0f, 2.0f});
        lift->GetTransform()->SetEulerAngles({-60.0f, 0.0f, 0.0f});
        lifts.push_back(lift->GetTransform());
    }

    // A cheat object on a 1 m box collider at `pos`, tagged as the game's casts expect.
    CheatObject* MakeCheatObject(glm::vec3 pos, const std::string& name = "Cheat") {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform()->SetPosition(pos);
        go->AddComponent<engine::BoxCollider>(glm::vec3(1.0f));
        auto* info = go->AddComponent<ColliderInfo>();
        info->Type = GameParams::ObjType::CheatObj;
        info->RootObj = go;
        auto* obj = go->AddComponent<CheatObject>();
        obj->Info = info;
        return obj;
    }

    // The watcher with his sight looking from `at` towards `lookAt` (no animator: he never
    // turns on his own) and turn lengths long enough not to matter.
    Enemy* MakeWatcher(glm::vec3 at, glm::vec3 lookAt) {
        auto* go = engine::GameObject::Create("Watcher");
        go->GetTransform()->SetPosition(at);
        auto* sightGo = engine::GameObject::Create("Sight", go->GetTransform());
        sightGo->GetTransform()->LookAt(lookAt);
        auto* sight = sightGo->AddComponent<EnemySight>();
        auto* enemy = go->AddComponent<Enemy>();
        enemy->Sight = sight;
        enemy->_backTime = 1000.0f;
        enemy->_forwardTime = 1000.0f;
        return enemy;
    }

    // Finger down this frame, then `frames` more frames held.
    void Hold(int finger, glm::vec2 pos, int frames) {
        TouchDown(finger, pos);
        Step(1 + frames);
    }

    bool setting = false;
    std::vector<engine::Transform*> lifts;
    std::vector<bool> finishes;
    int questionCloses = 0;
    int holdLogs = 0;
    engine::Camera* camera = nullptr;
    Player* player = nullptr;
};

} // namespace stagetest

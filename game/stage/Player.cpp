/*
 * Turns finger 0 into a pull on one cheat object. Update runs a small state machine: the first
 * frame of a touch goes to BeginTouch, which picks the object, later frames advance the pull, and
 * lifting the finger releases it. _touch separates the first frame from the rest, and _selectObj
 * is set only while an object is held.
 */
#include "game/stage/Player.h"

#include <exception>
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/stage/CheatObject.h"
#include "game/stage/ColliderInfo.h"
#include "game/stage/GameParams.h"
#include "game/stage/StageHooks.h"
#include "game/stage/TouchSource.h"

void Player::Awake() {
    _inst = this;
    _canAnswer = false;
}

// The elapsed time outlives a release, so it counts only together with a selected object. With a
// pull time of 1 second the threshold is 0.3 seconds.
bool Player::IsInCheating() const { return _selectObj && _elapsedPullTime >= _pullTime * 0.3f; }

void Player::ResetParams() {
    _canAnswer = false;
    _selectObj = nullptr;
}

void Player::Update() {
    // Outside play a pulled object stays where it is.
    if (GameParams::State::Inst->Phase != GameParams::Phase::PLAY) return;

    std::optional<TrackedTouch> touch = TouchSource::GetFingerZero();
    if (!touch) {
        _touch = false;
        if (CheatObject* obj = _selectObj.Get()) obj->Release();
        _selectObj = nullptr;
        return;
    }
    if (!_touch) {
        _touch = true;
        // A touch that starts while a question is laid out pulls nothing until it is lifted.
        if (StageHooks::IsSetting()) return;
        BeginTouch(*touch);
        return;
    }
    CheatObject* obj = _selectObj.Get();
    if (!obj) return;
    // A pull time of zero or less counts as a finished pull and avoids the division.
    const float progress = _pullTime > 0.0f ? _elapsedPullTime / _pullTime : 1.0f;
    const float e = _pullCurve.Evaluate(progress);
    _elapsedPullTime += engine::Time::DeltaTime();
    try {
        obj->SetPositionAndRotation(e);
    } catch (const std::exception& ex) {
        // The template and the stage disagree: end this pull instead of failing every frame.
        engine::Debug::LogError(ex.what());
        obj->Release();
        _selectObj = nullptr;
        return;
    }
    const float held = _pullTime > 0.0f ? _elapsedPullTime / _pullTime : 1.0f;
    // Computed after the time step and squared, so it lags early on: halfway through the pull
    // gives 0.25.
    obj->_currentAnimTime = held * held;
}

void Player::BeginTouch(const TrackedTouch& touch) {
    engine::Camera* cam = _cheatObjCamera.Get();
    if (!cam) return;
    engine::Ray ray = cam->ScreenPointToRay(touch.startPos);
    engine::RaycastHit rayHit, sphereHit;
    bool onRay = engine::Physics::Raycast(ray, rayHit);
    bool onSphere = engine::Physics::SphereCast(ray, _sphereCastRadius, sphereHit);
    if (!onRay && !onSphere) return;
    // The exact ray wins over the wider sphere, whose hit is used only when the ray meets nothing.
    const engine::RaycastHit& hit = onRay ? rayHit : sphereHit;
    engine::GameObject* hitObject = hit.collider ? hit.collider->GetGameObject() : nullptr;
    auto* info = hitObject ? hitObject->GetComponent<ColliderInfo>() : nullptr;
    if (!info || info->Type != GameParams::ObjType::CheatObj) return;
    // The collider may sit on another object than the CheatObject, so RootObj leads to the one
    // that carries it.
    engine::GameObject* root = info->RootObj.Get();
    CheatObject* obj = root ? root->GetComponent<CheatObject>() : nullptr;
    if (!obj) return;
    _elapsedPullTime = 0.0f;
    _selectObj = obj;
    obj->StartPull();
    StageHooks::LogHoldObject();
}

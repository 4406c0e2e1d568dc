/*
 * Builds effect objects from prefab names, parents them to a stage object, or passes a null parent
 * while that reference is empty, and schedules their removal when given a positive time. Canvas
 * effects and fly texts share Place2D, while numbered texts bypass it and stay in _tmpText, so a
 * later call with the same id rewords the existing object. A fly text moves itself, through a
 * coroutine that its Init starts.
 */
#include "game/effects/EffectManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/routine/Wait.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/effects/FlyText.h"
#include "game/effects/TmpText.h"
#include "utils/util/Util.h"

void EffectManager::Awake() { _inst = engine::Ref<EffectManager>(this); }

void EffectManager::OnDestroy() {
    // If another manager's Awake has already replaced _inst, destroying this one must leave that
    // newer reference alone.
    if (_inst.Get() == this) _inst = {};
}

engine::GameObject* EffectManager::SetEffect(const std::string& templ, glm::vec3 worldPos, float destroyTime) {
    engine::GameObject* go = engine::Prefab::Instantiate(templ, EffectStage ? EffectStage->GetTransform() : nullptr);
    if (!go) return nullptr;
    go->GetTransform()->SetPosition(worldPos);
    if (destroyTime > 0.0f) engine::Object::Destroy(go, destroyTime);
    return go;
}

engine::GameObject* EffectManager::Place2D(const std::string& templ, glm::vec3 canvasPos) {
    engine::GameObject* go = engine::Prefab::Instantiate(templ, EffectStage2D ? EffectStage2D->GetTransform() : nullptr);
    if (!go) return nullptr;
    // A canvas object is placed by its anchored position, which drops z; any other transform keeps
    // all three coordinates.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->GetTransform()))
        rt->SetAnchoredPosition({canvasPos.x, canvasPos.y});
    else
        go->GetTransform()->SetLocalPosition(canvasPos);
    return go;
}

engine::GameObject* EffectManager::SetEffect2D(const std::string& templ, glm::vec3 canvasPos, float destroyTime) {
    engine::GameObject* go = Place2D(templ, canvasPos);
    if (go && destroyTime > 0.0f) engine::Object::Destroy(go, destroyTime);
    return go;
}

engine::GameObject* EffectManager::CreateFlyText(const std::string& text, glm::vec3 startPos, float destroyTime) {
    engine::GameObject* go = Place2D(FlyTxt, startPos);
    if (!go) return nullptr;
    // Init must come after Place2D has set the position, because it reads the current position as
    // the start of the rise. destroyTime serves as both the length of the rise and the object's
    // lifetime.
    if (auto* fly = go->GetComponent<FlyText>()) fly->Init(text, destroyTime);
    if (destroyTime > 0.0f) engine::Object::Destroy(go, destroyTime);
    return go;
}

engine::GameObject* EffectManager::CreateFlyText(const std::string& text, glm::vec3 startPos, glm::vec4 color,
                                                 float destroyTime) {
    engine::GameObject* go = Place2D(FlyTxt, startPos);
    if (!go) return nullptr;
    if (auto* fly = go->GetComponent<FlyText>()) fly->Init(text, color, destroyTime);
    if (destroyTime > 0.0f) engine::Object::Destroy(go, destroyTime);
    return go;
}

::TmpText* EffectManager::SetTmpText(const std::string& text, int id) {
    ::TmpText* tmp = nullptr;
    // An entry may hold a reference that now yields null; that counts as no entry, and the
    // replacement created below overwrites it.
    if (auto it = _tmpText.find(id); it != _tmpText.end()) tmp = it->second.Get();
    if (!tmp) {
        // Inside this class plain TmpText is the prefab name member, so the component type has to
        // be written ::TmpText.
        engine::GameObject* go = engine::Prefab::Instantiate(TmpText, EffectStage2D ? EffectStage2D->GetTransform() : nullptr);
        tmp = go ? go->GetComponent<::TmpText>() : nullptr;
        if (!tmp) return nullptr;
        if (auto* t = tmp->Text.Get()) t->SetBold(true);
        _tmpText[id] = engine::Ref<::TmpText>(tmp);
    }
    tmp->SetText(text);
    return tmp;
}

void EffectManager::DestroyTutorialText(int id, float time) {
    auto it = _tmpText.find(id);
    if (it == _tmpText.end()) return;
    if (auto* tmp = it->second.Get()) engine::Object::Destroy(tmp->GetGameObject(), time);
    // The entry goes at once although the object may remain for the given time, so SetTmpText with
    // this id meanwhile creates a fresh text instead of rewording the one about to vanish.
    _tmpText.erase(it);
}

// ---------------------------------------------------------------- FlyText, TmpText

void FlyText::Init(const std::string& text, float dispTime) {
    if (auto* t = FlyTxt.Get()) t->SetText(text);
    auto* rt = dynamic_cast<engine::RectTransform*>(GetTransform());
    const glm::vec2 p0 = rt ? rt->AnchoredPosition() : glm::vec2(GetTransform()->LocalPosition());
    engine::Ref<engine::Transform> self(GetTransform());
    StartCoroutine(Util::PlayFuncAnimationRoutine(
        [self, p0](float r) {
            engine::Transform* t = self.Get();
            if (!t) return;
            // Cubic ease-out: fast at first, slowing towards the top. At r = 0.5 this gives 1 -
            // 0.125 = 0.875, so seven eighths of RISE is covered by half time.
            const float k = 1.0f - (1.0f - r) * (1.0f - r) * (1.0f - r);
            // Measured from the fixed p0 and not from the last position, so steps do not
            // accumulate, however many frames there are.
            const glm::vec2 p = p0 + glm::vec2(0.0f, RISE * k);
            if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) rect->SetAnchoredPosition(p);
            else t->SetLocalPosition({p.x, p.y, t->LocalPosition().z});
        },
        dispTime));
}

void FlyText::Init(const std::string& text, glm::vec4 color, float dispTime) {
    if (auto* t = FlyTxt.Get()) t->SetColor(color);
    Init(text, dispTime);
}

void TmpText::SetText(const std::string& text) {
    if (auto* t = Text.Get()) t->SetText(text);
}

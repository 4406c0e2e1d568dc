#pragma once
#include <map>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class GameObject; }
class TmpText;

// Places effect templates (prefab names) in the 3D stage or on the screen canvas's effect layer,
// and floats words there.
class EffectManager : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> EffectStage;
    engine::Ref<engine::GameObject> EffectStage2D;
    engine::Ref<engine::GameObject> EffectStage2DBack;
    std::string EffGetItem, EffGetCoin, EffGoal, EffOpenPon;
    std::string FlyTxt;
    std::string TmpText;
    std::vector<std::string> EmojiEffList;

    static EffectManager* Inst() { return _inst.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // destroyTime <= 0 keeps the effect for good. Each returns the new object (null when the
    // template is not registered).
    engine::GameObject* SetEffect(const std::string& templ, glm::vec3 worldPos, float destroyTime);
    engine::GameObject* SetEffect2D(const std::string& templ, glm::vec3 canvasPos, float destroyTime);
    engine::GameObject* CreateFlyText(const std::string& text, glm::vec3 startPos, float destroyTime);
    engine::GameObject* CreateFlyText(const std::string& text, glm::vec3 startPos, glm::vec4 color, float destroyTime);
    ::TmpText* SetTmpText(const std::string& text, int id);
    void DestroyTutorialText(int id, float time);

private:
    engine::GameObject* Place2D(const std::string& templ, glm::vec3 canvasPos);
    std::map<int, engine::Ref<::TmpText>> _tmpText;
    static inline engine::Ref<EffectManager> _inst;
};

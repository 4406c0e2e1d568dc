#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}
namespace UITemplate::Scripts::General { class LevelView; }

// The question screen: the stage number, the question balloon, the two answer buttons and the
// segmented score gauge. Initialize hides it; the scene controller shows it after loading.
class UIGaming : public engine::Behaviour {
public:
    engine::Ref<UITemplate::Scripts::General::LevelView> LevelView;
    // 0 neutral, 1 right, 2 wrong.
    std::array<glm::vec4, 3> _buttonColor{glm::vec4{1, 1, 1, 1}, glm::vec4{0, 0.87f, 0.26f, 1},
                                          glm::vec4{0.94f, 0.26f, 0.27f, 1}};
    std::array<engine::Ref<engine::Button>, 2> _btnAnswer;
    std::array<engine::Ref<engine::Image>, 2> _imgButton;
    std::array<engine::Ref<engine::Text>, 2> _txtAnswer;
    engine::Ref<engine::Text> _txtQuestion;
    engine::Ref<engine::GameObject> _question;
    engine::Ref<engine::Animator> _questionAnim;
    engine::Ref<engine::Image> _imgGauge;
    std::vector<engine::Ref<engine::GameObject>> _gaugePart;
    // The stage number and gauge; shown and hidden with the answer buttons (may be absent).
    engine::Ref<engine::GameObject> _hud;

    // Set by Initialize; null before.
    static UIGaming* Inst() { return _inst.Get(); }

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void Activate();
    void Close();
    void SetQuestion(const std::string& q);
    void HideQuestion();
    void ShakeQuestion();
    void SetAnswerButton(int i, const std::string& ans, std::function<void()> action);
    void ActivateAnswerButton(bool active);
    void InitGauge(int part);
    void AddGauge();
    void SetButtonColor(int index, int color);

    // Read-outs for the bot and tests.
    std::string AnswerText(int i) const;
    std::string QuestionText() const;
    bool QuestionShowing() const;

private:
    engine::TweenPtr _gaugeTween;
    static inline engine::Ref<UIGaming> _inst;
};

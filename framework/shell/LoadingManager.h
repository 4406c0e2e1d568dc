#pragma once
#include <string>
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/shell/SceneData.h"
#include "framework/shell/SingletonBehaviour.h"

namespace engine {
class Animator;
class GameObject;
}

namespace TQUL::Manager {

// Every scene change goes through here, behind a full-screen fade (or, for the first change
// after launch, the launch logo). A new scene must call EndChangeScene when its start-up is
// done; until then the overlay stays up and further changes are dropped.
class LoadingManager : public TQUL::Behaviour::SingletonBehaviour<LoadingManager> {
public:
    static constexpr const char* LOADING_TEXT = "Loading";

    // The instance (cached; looked up among the loaded scenes when not cached). Raises
    // std::runtime_error "TQLoadingManager is not exists!!" when there is none.
    static LoadingManager* Instance();

    engine::Routine BeginChangeScene(std::string sceneName, const TQUL::Utils::SceneData::Param* param,
                                     float fadeTime, bool isForce);
    engine::Routine EndChangeScene(float fadeTime);
    engine::Routine FadeIn(float fadeTime);
    engine::Routine FadeOut(float fadeTime);
    engine::Routine Load(std::string sceneName, TQUL::Utils::SceneData::Param param, float fadeTime, bool isForce);

    void ShowLoading();
    void HideLoading();
    TQUL::Utils::SceneData::Param& GetSceneParam() { return _sceneData.GetParam(); }
    void UpdateText();

    bool IsLoading() const { return _isLoading; }
    const std::string& CurrentName() const { return _currName; }
    const std::string& PreviousName() const { return _prevName; }
    bool Initialized = false;
    bool IsAppLaunch = false;
    const std::string& TextOutput() const { return _textOutput; }
    bool ShowedLaunchLoadingIcon() const { return _isAppLaunchShowLoading; }

    // Set by the common scene's builder.
    engine::Ref<engine::GameObject> _fadeObject;
    engine::Ref<engine::Animator> _fadeAnimator;
    engine::Ref<engine::GameObject> _fadeLogoObject;
    engine::Ref<engine::Animator> _fadeLogoAnimator;
    engine::Ref<engine::GameObject> _loadingObject;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void ResetStatics();

private:
    static inline LoadingManager* _inst = nullptr;
    bool _isLoading = false;
    std::string _textOutput;
    float _textTimer = 0.0f;
    int _textCnt = 0;
    std::string _currName;
    std::string _prevName;
    float _execTimeSecond = 0.0f;
    bool _isAppLaunchShowLoading = false;
    TQUL::Utils::SceneData _sceneData;
};

} // namespace TQUL::Manager

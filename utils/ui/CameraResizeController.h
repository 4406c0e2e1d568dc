#pragma once
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine { class Camera; }

namespace Vantor::VTUL::Utils {

// Sits on a camera and fits its picture to any screen: the rendering resolution is lowered so
// its limiting side matches targetResolution (the screen's aspect is kept), and the camera's
// viewport is letterboxed or pillarboxed so that targetScreenSize keeps its proportions.
//
// Works by itself once placed: before each render of its camera it checks the screen size and
// adjusts again only when that changed (or after SetResolution).
class CameraResizeController : public engine::Behaviour {
public:
    // A size in pixels.
    struct Size {
        int Width = 0;
        int Height = 0;

        struct Landscape;
        struct Portrait;
        static const Size Invalid; // -1 x -1: "not adjusted yet"

        bool operator==(const Size&) const = default;
    };

    // A rectangle in pixels of targetScreenSize, origin bottom-left.
    struct Rect {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
        bool operator==(const Rect&) const = default;
    };

    // The rendering resolution aimed at, shared by every controller, and the full-screen flag
    // passed on with it.
    static Size targetResolution;
    static bool isFullScreen;

    Size targetScreenSize;            // Size::Landscape::HD
    Rect targetViewportRect{0.0f, 0.0f, 1280.0f, 720.0f};
    engine::Ref<engine::Camera> targetCamera; // the camera on this object unless set
    Size screenSize;                  // the screen size last adjusted for; Size::Invalid at first

    CameraResizeController();

    // Stores both statics and forgets the last screen size, so the next render adjusts again.
    void SetResolution(Size resolution, bool isFullScreen);

    // Asks for a resolution of the screen's aspect whose limiting side is targetResolution's.
    // Nothing when targetResolution is not a positive size.
    static void AdjustResolution();
    // Sets camera's normalised viewport to viewportRect (pixels of screenSize) scaled to fit the
    // current screen, centred with equal bars. Nothing without a camera or for a non-positive
    // screenSize.
    static void AdjustCameraViewportRect(engine::Camera* camera, Size screenSize, Rect viewportRect);

    // Back to the defaults (between tests).
    static void ResetStatics();

    // Takes the camera of this object when none is set.
    void Awake() override;
    // Hooks into the renders of this object's camera (or targetCamera's when it has none).
    void OnEnable() override;
    void OnDisable() override;

private:
    // The pre-render check.
    void OnPreRender();

    engine::Ref<engine::Camera> _hookedCamera;
    int _hookId = 0;
};

struct CameraResizeController::Size::Landscape {
    static const Size HD;     // 1280 x 720
    static const Size FullHD; // 1920 x 1080
};

struct CameraResizeController::Size::Portrait {
    static const Size HD;     // 720 x 1280
    static const Size FullHD; // 1080 x 1920
};

} // namespace Vantor::VTUL::Utils

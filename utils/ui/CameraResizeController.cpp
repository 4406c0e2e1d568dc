#include "utils/ui/CameraResizeController.h"

#include <cmath>
#include <cstdint>
#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/core/Statics.h"

namespace Vantor::VTUL::Utils {

using Size = CameraResizeController::Size;

const Size Size::Invalid{-1, -1};
const Size Size::Landscape::HD{1280, 720};
const Size Size::Landscape::FullHD{1920, 1080};
const Size Size::Portrait::HD{720, 1280};
const Size Size::Portrait::FullHD{1080, 1920};

Size CameraResizeController::targetResolution{1280, 720};
bool CameraResizeController::isFullScreen = true;

namespace {

// The statics are shared by every controller, so a fresh start must put them back.
const bool g_registered = (engine::Statics::Register(&CameraResizeController::ResetStatics), true);

// To the nearest integer, halves to the even one (1600.5 -> 1600, 1601.5 -> 1602), whatever
// the floating-point rounding mode is.
int RoundHalfEven(double v) {
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return static_cast<int>(f) + 1;
    if (diff < 0.5) return static_cast<int>(f);
    return std::fmod(f, 2.0) == 0.0 ? static_cast<int>(f) : static_cast<int>(f) + 1;
}

} // namespace

CameraResizeController::CameraResizeController() : targetScreenSize(Size::Landscape::HD), screenSize(Size::Invalid) {
    (void)g_registered;
}

void CameraResizeController::ResetStatics() {
    targetResolution = Size::Landscape::HD;
    isFullScreen = true;
}

void CameraResizeController::SetResolution(Size resolution, bool fullScreen) {
    targetResolution = resolution;
    isFullScreen = fullScreen;
    screenSize = Size::Invalid;
}

void CameraResizeController::AdjustResolution() {
    const int64_t w = engine::Screen::Width(), h = engine::Screen::Height();
    const int64_t tw = targetResolution.Width, th = targetResolution.Height;
    // An unset or invalid target would give a zero or negative resolution.
    if (tw <= 0 || th <= 0 || w <= 0 || h <= 0) return;
    // w / h > tw / th, without the rounding of two divisions: a screen of exactly the target's
    // aspect must take the same branch on every device.
    const double scale = w * th > tw * h ? double(th) / double(h) : double(tw) / double(w);
    engine::Screen::SetResolution(RoundHalfEven(scale * double(w)), RoundHalfEven(scale * double(h)), isFullScreen);
}

void CameraResizeController::AdjustCameraViewportRect(engine::Camera* camera, Size s, Rect r) {
    if (!camera || s.Width <= 0 || s.Height <= 0) return;
    const double W = engine::Screen::Width(), H = engine::Screen::Height();
    const double a = W / s.Width, c = H / s.Height;
    double k, usedW, usedH;
    if (int64_t(W) * s.Height > int64_t(H) * s.Width) {
        // Relatively wider screen: bars left and right.
        k = c;
        usedW = RoundHalfEven(c * s.Width);
        usedH = H;
    } else {
        // Relatively taller (or the same aspect): bars top and bottom, none when equal.
        k = a;
        usedW = W;
        usedH = RoundHalfEven(a * s.Height);
    }
    camera->rect = glm::vec4(float((k * r.x + (W - usedW) * 0.5) / W), float((k * r.y + (H - usedH) * 0.5) / H),
                             float(k * r.width / W), float(k * r.height / H));
}

void CameraResizeController::Awake() {
    if (!targetCamera) targetCamera.Reset(GetComponent<engine::Camera>());
}

void CameraResizeController::OnEnable() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) cam = targetCamera.Get();
    if (!cam) return;
    _hookedCamera.Reset(cam);
    _hookId = cam->AddPreRender(
        engine::WhileAlive(this, [](CameraResizeController& c, engine::Camera&) { c.OnPreRender(); }));
}

void CameraResizeController::OnDisable() {
    if (engine::Camera* cam = _hookedCamera.Get()) cam->RemovePreRender(_hookId);
    _hookedCamera.Reset();
    _hookId = 0;
}

void CameraResizeController::OnPreRender() {
    const Size current{engine::Screen::Width(), engine::Screen::Height()};
    if (screenSize == current) return;
    screenSize = current;
    AdjustResolution();
    AdjustCameraViewportRect(targetCamera.Get(), targetScreenSize, targetViewportRect);
}

} // namespace Vantor::VTUL::Utils

/*
 * Drives the engine without a window: Open publishes the screen and input setup, then BeginFrame
 * paces each frame, takes up resolution requests, feeds in scripted touches and returns the fixed
 * step. Drawing goes through one off-screen backend, made on first need and attached to
 * RenderSystem while it is wanted. For a single captured frame, PrepareCapture must run before the
 * frame is drawn and Capture after it, since Capture detaches the backend again.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <thread>
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "platform/gles/GlesRenderBackend.h"

namespace platform {

HeadlessPlatform::HeadlessPlatform() = default;
HeadlessPlatform::~HeadlessPlatform() { Close(); }

bool HeadlessPlatform::Open(std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "headless screen size must be positive";
        return false;
    }
    // Written as a negated test so that NaN, as well as zero and negatives, falls back to the
    // default.
    if (!(step > 0.0f)) step = 1.0f / 60.0f;
    engine::Application::SetPlatform("headless");
    engine::Screen::SetSize(width, height);
    engine::Screen::SetSafeArea(engine::Device::SafeArea(width, height));
    engine::Input::SetTouchSupported(true);
    engine::Input::SetMousePresent(false);
    _start = std::chrono::steady_clock::now();
    // Frames nobody sees are not drawn; the capture frame gets a backend and draws in full.
    engine::RenderSystem::SetBuildWithoutBackend(drawEveryFrame);
    // Without drawEveryFrame no GL is touched here, so Open can succeed where drawing is
    // impossible; PrepareCapture then logs the error.
    return !drawEveryFrame || EnsureBackend(error);
}

float HeadlessPlatform::BeginFrame(int64_t frame) {
    if (realtime) {
        // Due times count from _start, not from the previous frame, so one late frame does not
        // delay the rest. Frame 1 is due at once; with a step of 1/60, frame 61 is due one second
        // in.
        auto due = _start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(double(step) * double(frame - 1)));
        std::this_thread::sleep_until(due);
    }
    // A resolution the game asked for becomes the frame buffer's size from this frame on.
    if (engine::Screen::ResolutionRequestCount() != _appliedResolutionRequests) {
        // Noted even when the size turns out unusable or unchanged, so a request is looked at
        // once.
        _appliedResolutionRequests = engine::Screen::ResolutionRequestCount();
        engine::ScreenResolution r = engine::Screen::RequestedResolution();
        if (r.width > 0 && r.height > 0 && (r.width != width || r.height != height)) {
            width = r.width;
            height = r.height;
            engine::Screen::SetSize(width, height);
            engine::Screen::SetSafeArea(engine::Device::SafeArea(width, height));
        }
    }
    engine::Input::BeginFrame(step);
    // The whole script is scanned each frame, so it need not be sorted; touches of the same frame
    // are applied in script order.
    for (const auto& t : script) {
        if (t.frame != frame) continue;
        switch (t.phase) {
        case ScriptTouch::Phase::Down: engine::Input::TouchDown(t.fingerId, t.position); break;
        case ScriptTouch::Phase::Move: engine::Input::TouchMove(t.fingerId, t.position); break;
        case ScriptTouch::Phase::Up: engine::Input::TouchUp(t.fingerId, t.position); break;
        }
    }
    return step;
}

bool HeadlessPlatform::EnsureBackend(std::string& error) {
    if (!_backend) {
        // Creation is tried once; after a failure, later calls get this short message.
        if (_backendFailed) {
            error = "no drawing (see above)";
            return false;
        }
        // The frame buffer follows the screen size at each frame it draws.
        auto b = GlesRenderBackend::CreateOffscreen(width, height, error);
        if (!b) {
            _backendFailed = true;
            error = "cannot draw without a display: " + error;
            return false;
        }
        _backend = std::move(b);
    }
    // Needed for an existing backend too, as Uninstall may have detached it after the last
    // capture.
    engine::RenderSystem::SetBackend(_backend);
    return true;
}

void HeadlessPlatform::Uninstall() {
    // A backend that someone else has installed since is left in place.
    if (_backend && engine::RenderSystem::Backend() == _backend.get()) engine::RenderSystem::SetBackend(nullptr);
}

void HeadlessPlatform::PrepareCapture() {
    std::string error;
    if (!EnsureBackend(error)) engine::Debug::LogError("headless: " + error);
}

engine::TexturePtr HeadlessPlatform::Capture() {
    if (!_backend) return nullptr;
    auto frame = _backend->Capture();
    // Frames nobody captures are not drawn.
    if (!drawEveryFrame) Uninstall();
    return frame;
}

void HeadlessPlatform::Close() {
    // Must come before the reset: Uninstall recognises its backend by _backend and does nothing
    // once that is null.
    Uninstall();
    _backend.reset();
    engine::RenderSystem::SetBuildWithoutBackend(true);
}

} // namespace platform

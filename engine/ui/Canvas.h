#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include "engine/core/Behaviour.h"
#include "engine/render/DrawList.h"

namespace engine {

class GameObject;
class Graphic;
class RectTransform;
class Transform;

// The root of a screen-space UI. Put it on a root object whose transform is a RectTransform
// (Canvas::Create does both). The canvas keeps that rect covering the screen in canvas units:
// the UI is authored for a portrait reference resolution (1080 x 1920) and scaled by the screen
// HEIGHT, so scaleFactor = Screen::Height() / 1920 and the canvas is
// (Screen::Width() / scaleFactor) x 1920 units. The root's world placement is chosen so that
// world space equals screen pixels (origin bottom-left), which is what every RectTransform's
// world corners then report.
//
// A Canvas on an object below another canvas is just part of that canvas.
//
// Drawing: the backend asks AllCanvases() (bottom-most first) and appends each one's triangles
// with BuildDrawList; DrawAll does both.
class Canvas : public Behaviour {
public:
    // Overlay canvases are drawn over everything. Camera canvases have the same geometry but
    // belong to the camera's pass (the backend draws them before the overlays, planeDistance
    // in front of the camera); pointer hits see overlays first.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    // A root object with a RectTransform and a Canvas.
    static Canvas* Create(const std::string& name = "Canvas", int sortingOrder = 0);

    RenderMode GetRenderMode() const { return _renderMode; }
    void SetRenderMode(RenderMode m) { _renderMode = m; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float d) { _planeDistance = d; }

    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(glm::vec2 r);
    // 1 scales by the screen height (the default), 0 by the width; values between blend the two
    // logarithmically.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float m);

    // Screen pixels per canvas unit, for the current screen.
    float ScaleFactor() const;
    bool IsRootCanvas() const;
    RectTransform* GetRectTransform() const;

    // Applies the current screen size to the root rect (cheap when nothing changed). Drawing,
    // hit tests and the UI event system call it; game code may too after changing the screen.
    void Refresh();
    static void RefreshAll();

    // Appends this canvas's graphics in hierarchy order (parents before children, siblings in
    // order) as screen-space triangles, top-left origin.
    void BuildDrawList(DrawList& list);
    // Every canvas in drawing order (bottom first): camera canvases, then overlays, each by
    // sortingOrder; equal orders keep their creation order.
    static std::vector<Canvas*> AllCanvases();
    static void DrawAll(DrawList& list);

    // The root canvas a UI object belongs to, or null.
    static Canvas* RootCanvasOf(const GameObject* go);

    // One graphic in drawing order with what its ancestors impose.
    struct Entry {
        Graphic* graphic = nullptr;
        float alpha = 1.0f;          // CanvasGroup alpha
        bool blocksRaycasts = true;  // false below a group that lets pointers through
        bool clipped = false;        // below a RectMask2D
        glm::vec4 clip{0.0f};        // x, y, w, h in screen pixels, bottom-left origin
    };
    // Active, enabled graphics of this canvas in drawing order.
    std::vector<Entry> CollectGraphics() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode _renderMode = RenderMode::ScreenSpaceOverlay;
    int _sortingOrder = 0;
    float _planeDistance = 100.0f;
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _match = 1.0f;
    int64_t _registration = 0; // creation order, for stable sorting
    // What Refresh last applied.
    glm::ivec2 _appliedScreen{0};
    glm::vec2 _appliedReference{0.0f};
    float _appliedMatch = -1.0f;
};

} // namespace engine

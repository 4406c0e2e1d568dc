/*
 * Gives the scene builders shared helpers for placing UI objects, drawing simple sprites in memory
 * and attaching animators. The layout helpers return the RectTransform, which AddImage and AddText
 * then take to put a graphic on the same object. The sprite helpers write coverage into the alpha
 * of a white texture, so the image colour decides the tint. Ring textures and parsed animator
 * controllers are kept in static maps for the rest of the run, while rounded rectangles are drawn
 * anew at each call.
 */
#include "content/UiKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace content::ui {

// With both anchors on the same point, the size delta is the plain width and height, whatever the
// parent's size.
RectTransform* Object(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* FullScreen(const std::string& name, Transform* parent) {
    auto* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = static_cast<RectTransform*>(go->GetTransform());
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetAnchoredPosition({0, 0});
    // With the anchors on opposite corners the size delta is added to the parent's size, so zero
    // keeps the object exactly as large as its parent.
    rt->SetSizeDelta({0, 0});
    return rt;
}

Image* AddImage(RectTransform* rt, glm::vec4 color, SpritePtr sprite) {
    auto* img = rt->GetGameObject()->AddComponent<Image>();
    img->SetColor(color);
    // Without a sprite the image is left as the component made it, a plain coloured area.
    if (sprite) img->SetSprite(std::move(sprite));
    return img;
}

Text* AddText(RectTransform* rt, const std::string& text, float size, glm::vec4 color, bool bold) {
    auto* t = rt->GetGameObject()->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetBold(bold);
    t->SetColor(color);
    t->SetAlignment(TextAnchor::MiddleCenter);
    return t;
}

namespace {
TexturePtr RingTexture(int size, float innerShare) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 255);
    float c = (size - 1) * 0.5f, outer = size * 0.5f - 1.0f, inner = outer * innerShare;
    // The squared distance is exact, so it settles all but the two edges without a square root:
    // clear beyond the outer edge and inside the inner one, solid a pixel and more from both.
    const auto sq = [](double v) { return v * v; };
    // A limit of -1 can't be met by a squared distance, so it switches that test off: with no
    // inner radius, the middle is not cleared by this test.
    const double clearOut = sq(outer), clearIn = inner > 0.0f ? sq(inner) : -1.0;
    // The extra 0.01 leaves pixels close to the limit to the exact formula, so rounding can't make
    // them solid too early. For size 128 and share 0.78 the radii are 63 and 49.14, and squared
    // distances from about 2515 to 3843 count as solid.
    const double solidOut = outer > 1.01f ? sq(outer - 1.01) : -1.0, solidIn = sq(inner + 1.01);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d2 = sq(x - c) + sq(y - c);
            float a;
            if (d2 >= clearOut || d2 <= clearIn) a = 0.0f;
            else if (d2 <= solidOut && d2 >= solidIn) a = 1.0f;
            else {
                float d = std::hypot(x - c, y - c);
                a = std::clamp(std::min(outer - d, d - inner), 0.0f, 1.0f);
            }
            px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(a * 255.0f);
        }
    return Texture::Create(size, size, std::move(px));
}
} // namespace

// The texture depends on the two numbers alone and nothing draws into it afterwards, so each
// one is made once: the reward screen alone asks for five at every load of the main scene.
// Each call still gets a sprite of its own.
SpritePtr Ring(int size, float innerShare) {
    // The key holds the float as given, so two shares that differ in the last bit get separate
    // textures.
    static std::map<std::pair<int, float>, TexturePtr> made;
    // A first request inserts a null entry, and the reference lets the next line fill it in place.
    TexturePtr& tex = made[{size, innerShare}];
    if (!tex) tex = RingTexture(size, innerShare);
    return Sprite::FromTexture(tex, "ring");
}

SpritePtr RoundedRect(int w, int h, int r) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Finds the point nearest to the pixel's centre in the rectangle inset by r; the
            // distance to it decides the coverage. With w = h = 100 and r = 20, the corner pixel
            // is about 27.6 away and stays clear, while one halfway along an edge is 19.5 away and
            // comes out solid. The radius must not exceed half the shorter side, since clamp needs
            // its lower bound at or below the upper one.
            float cx = std::clamp(float(x) + 0.5f, float(r), float(w - r));
            float cy = std::clamp(float(y) + 0.5f, float(r), float(h - r));
            float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
            float a = std::clamp(float(r) - d + 0.5f, 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<uint8_t>(a * 255.0f);
        }
    auto s = Sprite::FromTexture(Texture::Create(w, h, std::move(px)), "rounded");
    // Sets all four borders to the radius, so a sliced image can stretch its middle and keep the
    // corners round.
    s->border = glm::vec4(float(r));
    return s;
}

// The error text is written only on failure, and the pointer may be null if the caller doesn't
// need the reason.
std::shared_ptr<AnimatorController> ReadAnimatorController(const std::string& controllerName, std::string* error) {
    const std::string path = "Animators/" + controllerName;
    auto text = Resources::LoadText(path);
    if (!text) {
        if (error) *error = Resources::FileName(path) + ": the animator controller is missing";
        return nullptr;
    }
    std::string why;
    auto ctrl = AnimatorController::Parse(*text, &why);
    if (!ctrl && error) *error = Resources::FileName(path) + ": " + why;
    return ctrl;
}

Animator* AddAnimator(GameObject* go, const std::string& controllerName) {
    static std::map<std::string, std::shared_ptr<AnimatorController>> cache;
    auto it = cache.find(controllerName);
    std::shared_ptr<AnimatorController> ctrl;
    if (it != cache.end()) {
        ctrl = it->second;
    } else {
        std::string error;
        ctrl = ReadAnimatorController(controllerName, &error);
        if (!ctrl) {
            Debug::LogError("animator controller " + error);
            return nullptr;
        }
        // Only a controller that parsed gets here, so a missing or malformed one is read again at
        // the next call. Animators with the same name share one controller object.
        cache[controllerName] = ctrl;
    }
    return go->AddComponent<Animator>(ctrl);
}

} // namespace content::ui

#pragma once

namespace engine { class Scene; }

namespace content {
// The engine showcase: a lit rotating box, a tweened button with text, a radial fill image.
void BuildShowcaseScene(engine::Scene& scene);
}

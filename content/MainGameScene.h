#pragma once

namespace engine { class Scene; }

namespace content {
// "MainGame": the classroom.
void BuildMainGameScene(engine::Scene& scene);
}

#pragma once

namespace engine { class Scene; }

namespace content {
// "AppLaunch": the first scene; hands over once the common scene is up.
void BuildAppLaunchScene(engine::Scene& scene);
// "Common": the framework's managers and the loading overlays, kept for the whole run.
void BuildCommonScene(engine::Scene& scene);
// "Empty": loaded between two scenes so the old one is fully released.
void BuildEmptyScene(engine::Scene& scene);
} // namespace content

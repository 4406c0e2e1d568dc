#pragma once

namespace engine { class GameObject; }
class UIGaming;

namespace content {

// The question screen under `canvas`: stage number, score gauge with a pip per question, the
// question balloon over the watcher, and the two answer buttons along the bottom edge.
UIGaming* BuildGamingScreen(engine::GameObject& canvas);
// "FlyText" (the answer word), "EffGoal" (the perfect-paper burst) and "Smoke" (the puff where a
// cheat object appears).
void RegisterStageEffectPrefabs();

} // namespace content

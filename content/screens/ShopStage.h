#pragma once

// What a shop scene stands on: the scene camera, the camera of the UI layer (flying cash, item
// previews) drawn over the screens, the flying-cash effect, the screen canvas and a screen
// registry whose Shop and Garden templates are made from the prefabs named. The registry opens
// nothing; the caller asks it for the shop.
namespace content::screens {

void BuildShopStage(const char* shopPrefab, const char* gardenPrefab);

} // namespace content::screens

#pragma once
// Scene data of the advert service (MenuScene); the HUD pieces are declared in Scenes.h.
namespace rp {
class Engine;
}

namespace scenes {
// The advert service's object; the first one survives scene changes.
void buildAds(rp::Engine& e);
}  // namespace scenes

/*
 * Exposes the components' settings by name, turns mesh names into library ids, and picks the main
 * camera and light from the live-instance registries.
 */
#include "platform/render/RenderComponents.h"

#include <set>

#include "platform/core/Log.h"

namespace rp {

void MeshRenderer::fields(Fields& f) {
  f("mesh", mesh);
  f("color", color);
  f("castShadow", castShadow);
  f("visible", visible);
  f("unlit", unlit);
}

MeshId MeshRenderer::meshId() {
  // A failed lookup is not cached: while the id is kNoMesh each call asks the library again, so a
  // mesh added later under this name is picked up.
  if (resolved_ == kNoMesh || resolvedName_ != mesh) {
    resolvedName_ = mesh;
    resolved_ = meshes().find(mesh);
    // Said once per name: a typo in scene data should be visible, not flood the log.
    static std::set<std::string> reported;
    if (resolved_ == kNoMesh && reported.insert(mesh).second) log("no mesh named \"" + mesh + "\"");
  }
  return resolved_;
}

void WaterSurface::fields(Fields& f) {
  f("color", color);
  f("flow", flow);
}

void Camera::fields(Fields& f) {
  f("fieldOfView", fieldOfView);
  f("nearClip", nearClip);
  f("farClip", farClip);
  f("clearColor", clearColor);
  f("gradient", gradient);
}

// The registry spans the process, so callers tied to one engine still check the owner.
Camera* Camera::main() { return Registry<Camera>::firstLive(); }

void Light::fields(Fields& f) {
  f("color", color);
  f("intensity", intensity);
  f("ambient", ambient);
  f("groundAmbient", groundAmbient);
}

Light* Light::main() { return Registry<Light>::firstLive(); }

}  // namespace rp

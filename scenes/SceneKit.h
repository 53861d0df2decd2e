#pragma once
// Small builders shared by the scene data of the actors and of the level pieces.
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/RenderComponents.h"

namespace scenes {

inline rp::Object* hijo(rp::Object& padre, const std::string& nombre) {
  return padre.engine().create(nombre, &padre);
}

inline rp::MeshRenderer* malla(rp::Object& o, const std::string& m, rp::Vec4 color = rp::Vec4(1.0f),
                               bool sombra = true) {
  return o.addComponent<rp::MeshRenderer>(m, color, sombra);
}
inline rp::MeshRenderer* malla(rp::Object* o, const std::string& m, rp::Vec4 color = rp::Vec4(1.0f),
                               bool sombra = true) {
  return malla(*o, m, color, sombra);
}

}  // namespace scenes

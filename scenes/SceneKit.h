#pragma once
// Small builders shared by the scene data of every kind of content.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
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

// A compound mesh and its far version, drawn where the thing spans fewer than `pixeles` on screen:
// the parts given for afar, or else the same parts on coarse curves. A field of hundreds of small
// things seen whole keeps its look at a fraction of the triangles.
inline void mallaConLejos(const std::string& nombre, const std::vector<rp::MeshPart>& partes, float pixeles,
                          std::vector<rp::MeshPart> lejos = {}) {
  rp::MeshLibrary& lib = rp::meshes();
  rp::MeshId cerca = lib.addCompound(nombre, partes);
  if (lejos.empty())
    for (const rp::MeshPart& p : partes) {
      lejos.push_back(p);
      if (lib.find(p.mesh + "/low") != rp::kNoMesh) lejos.back().mesh = p.mesh + "/low";
    }
  lib.setFarVersion(cerca, lib.addCompound(nombre + "/lejos", lejos), pixeles);
}

inline rp::Vec4 rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }
inline const rp::Vec4 kNegro = rgb(0.06f, 0.06f, 0.07f);
// The characters' skin and white, in their meshes and their portraits alike.
inline const rp::Vec4 kPiel = rgb(1.0f, 0.80f, 0.64f);
inline const rp::Vec4 kBlanco = rgb(1.0f, 1.0f, 1.0f);

// The limbs every character shares, made under its model `modelo` (Characters.cpp): each a hip or
// shoulder pivot with its limb mesh hanging below it, casting no shadow.
struct Miembros {
  rp::Object* piernaI;
  rp::Object* piernaD;
  rp::Object* brazoI;
  rp::Object* brazoD;
};
Miembros miembros(rp::Object& modelo);

// A particle emitter on `o` with settings `a`; effects list only what differs from the defaults.
inline rp::ParticleSystem* emisor(rp::Object& o, const rp::ParticleSettings& a) {
  auto* p = o.addComponent<rp::ParticleSystem>();
  static_cast<rp::ParticleSettings&>(*p) = a;
  return p;
}

// A one-shot: `cuenta` particles in one burst at the start, living `vida` seconds.
inline rp::ParticleSettings rafaga(int cuenta, float vida, rp::ParticleSettings a) {
  a.loop = false;
  a.duration = vida;
  a.lifetime = vida;
  a.rateOverTime = 0.0f;
  a.bursts = {{0.0f, cuenta}};
  a.maxParticles = cuenta;
  return a;
}

}  // namespace scenes

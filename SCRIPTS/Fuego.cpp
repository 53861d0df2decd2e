// A fire patch that burns away the objects left standing in it.
#include "SCRIPTS/Fuego.h"

namespace {
constexpr float kPi = 3.1415927f;
}

void Fuego::Equaciones() {
  // Rates between a circle of radius 0.5 and one of radius 7.5, straight in the area.
  const float bajo[3] = {10.0f, 12.0f, 10.0f};
  const float alto[3] = {600.0f, 500.0f, 245.0f};
  m.assign(3, 0.0f);
  x1.assign(3, 0.0f);
  x2.assign(3, 0.0f);
  y1.assign(3, 0.0f);
  y2.assign(3, 0.0f);
  for (size_t i = 0; i < 3; ++i) {
    x1[i] = kPi * (0.5f * 0.5f);
    x2[i] = kPi * (7.5f * 7.5f);
    y1[i] = bajo[i];
    y2[i] = alto[i];
    m[i] = (y2[i] - y1[i]) / (x2[i] - x1[i]);
  }
}

float Fuego::valor(int id, float radio) const {
  size_t i = static_cast<size_t>(id);
  return m[i] * (radio * radio * kPi - x1[i]) + y1[i];
}

void Fuego::onCreate() {
  Equaciones();
  float r = tamano * 0.5f * 0.9f;
  if (!esferaCol || !partCirculo || !partHumo || !partFuego || !partSuelo) return;
  esferaCol->setRadius(r);
  partCirculo->startSize = tamano;
  partHumo->shapeRadius = r;
  partFuego->shapeRadius = r;
  partSuelo->shapeRadius = r;
  // Each rate is read from the emitter's own radius, as set just above.
  auto ritmo = [](rp::ParticleSystem& p, float v) {
    p.rateOverTime = v;
    p.maxParticles = static_cast<int>(v * 2.0f);
  };
  ritmo(*partHumo, valor(0, partHumo->shapeRadius));
  ritmo(*partFuego, valor(1, partHumo->shapeRadius));
  ritmo(*partSuelo, valor(2, partSuelo->shapeRadius));
}

void Fuego::fields(rp::Fields& f) {
  f("tamano", tamano);
  f("esferaCol", esferaCol);
  f("partCirculo", partCirculo);
  f("partHumo", partHumo);
  f("partFuego", partFuego);
  f("partSuelo", partSuelo);
  f("m", m);
  f("x1", x1);
  f("x2", x2);
  f("y1", y1);
  f("y2", y2);
}

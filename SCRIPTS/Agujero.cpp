// A hole in the field that swallows the objects pushed over it.
#include "SCRIPTS/Agujero.h"

#include "SCRIPTS/GameIds.h"

void Agujero::onCreate() {
  const float S = tamano.x, D = tamano.z;
  if (escala) escala->setLocalScale(tamano);
  if (capColl) {
    capColl->setRadius(0.47f * S);
    capColl->setHeight(D + 2.0f * capColl->radius());
  }
  // The outer capsule is measured with the inner one's radius.
  if (capPla && capColl) {
    capPla->setRadius(0.5f * S);
    capPla->setHeight(D + 2.0f * capColl->radius() + 2.0f);
  }
  // The shaft spans the slab, from its top down to the floor's thickness.
  rp::Vec3 p = object().position();
  object().setPosition(rp::Vec3(p.x, -D / 2.0f, p.z));
  const float alto = D - 0.05f, lado = S / 2.0f + grosor / 2.0f;
  auto pared = [](rp::BoxCollider* b, rp::Vec3 size, rp::Vec3 centro) {
    if (!b) return;
    b->setSize(size);
    b->setCenter(centro);
  };
  pared(Derecha.get(), rp::Vec3(grosor, alto, S), rp::Vec3(lado, 0.0f, 0.0f));
  pared(Izquierda.get(), rp::Vec3(grosor, alto, S), rp::Vec3(-lado, 0.0f, 0.0f));
  pared(Arriba.get(), rp::Vec3(S, alto, grosor), rp::Vec3(0.0f, 0.0f, lado));
  pared(Abajo.get(), rp::Vec3(S, alto, grosor), rp::Vec3(0.0f, 0.0f, -lado));
  if (obs) obs->radius = S / 2.0f + 1.0f;
}

void Agujero::onContact(rp::Object& other) {
  if (other.layer() == LayerNormal && other.compareTag(kTagObjeto)) other.setLayer(LayerCaer);
}

void Agujero::onLeave(rp::Object& other) {
  if (other.layer() == LayerCaer && other.compareTag(kTagObjeto)) other.setLayer(LayerNormal);
}

void Agujero::fields(rp::Fields& f) {
  f("LayerNormal", LayerNormal);
  f("LayerCaer", LayerCaer);
  f("tamano", tamano);
  f("escala", escala);
  f("capColl", capColl);
  f("capPla", capPla);
  f("Arriba", Arriba);
  f("Abajo", Abajo);
  f("Derecha", Derecha);
  f("Izquierda", Izquierda);
  f("obs", obs);
  f("grosor", grosor);
}

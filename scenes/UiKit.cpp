/*
 * Builds UI objects under a parent the caller gives. A bare rectangle is placed first, then a
 * picture or label is added to it as a component, and the buttons and the panel are composed from
 * those same steps. No state is kept between calls.
 */
#include "scenes/UiKit.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using rp::Engine;
using rp::Object;
using rp::Vec2;
using rp::Vec4;

namespace scenes::ui {

Object* nodo(Engine& e, const std::string& name, Object* parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  Object* o = e.create(name, parent);
  rp::RectLayout l;
  // Both anchors share one point, so the rectangle keeps exactly `size` whatever the parent's
  // size.
  l.anchorMin = anchor;
  l.anchorMax = anchor;
  l.pivot = pivot;
  l.anchoredPosition = pos;
  l.sizeDelta = size;
  o->addComponent<rp::RectTransform>(l);
  return o;
}

Object* lleno(Engine& e, const std::string& name, Object* parent) {
  Object* o = e.create(name, parent);
  o->addComponent<rp::RectTransform>(rp::RectLayout::stretch());
  return o;
}

rp::Image* imagen(Object* o, const std::string& sprite, Vec4 color, bool sliced) {
  auto* im = o->addComponent<rp::Image>(sprite, color);
  if (sliced) im->type = rp::Image::Type::Sliced;
  return im;
}

rp::Text* texto(Object* o, const std::string& s, float size, Vec4 color, bool bold, bool outline) {
  auto* t = o->addComponent<rp::Text>(s, size);
  t->color = color;
  t->bold = bold;
  t->outline = outline;
  // A long string stays on one line, so callers must give it enough width.
  t->wrap = false;
  return t;
}

Object* botonIcono(Engine& e, const std::string& name, Object* parent, Vec2 pos, float size, const std::string& sprite,
                   std::function<void()> handler) {
  Object* o = nodo(e, name, parent, Vec2(0.5f), Vec2(0.5f), pos, Vec2(size));
  imagen(o, sprite, Vec4(1.0f));
  o->addComponent<rp::Button>(std::move(handler));
  return o;
}

Object* botonAncho(Engine& e, const std::string& name, Object* parent, Vec2 pos, Vec4 color, const std::string& icon,
                   const std::string& label, std::function<void()> handler) {
  Object* o = nodo(e, name, parent, Vec2(0.5f), Vec2(0.5f), pos, Vec2(520.0f, 130.0f));
  imagen(o, "button", color, true);
  o->addComponent<rp::Button>(std::move(handler));
  imagen(nodo(e, "Icono", o, Vec2(0.0f, 0.5f), Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(86.0f)), icon, Vec4(1.0f));
  // Shifted 40 right to make room for the icon: in the 520 width the label's box spans 110 to 490,
  // the icon 30 to 116.
  texto(nodo(e, "Texto", o, Vec2(0.5f), Vec2(0.5f), Vec2(40.0f, 0.0f), Vec2(380.0f, 100.0f)), label, 56.0f, Vec4(1.0f),
        true, true);
  return o;
}

// Returns the backdrop, which is the object to activate; content belongs on `*card`. `card` is
// written unconditionally, so it must not be null.
Object* panel(Engine& e, const std::string& name, Object* canvas, const std::string& title, Vec2 cardSize,
              Object** card) {
  Object* o = lleno(e, name, canvas);
  imagen(o, "white", kDim);
  *card = nodo(e, "Tarjeta", o, Vec2(0.5f), Vec2(0.5f), Vec2(0.0f, 40.0f), cardSize);
  imagen(*card, "panel", kPanel, true);
  // Hangs 50 below the card's top edge, with a margin of 30 on each side.
  texto(nodo(e, "Titulo", *card, Vec2(0.5f, 1.0f), Vec2(0.5f, 1.0f), Vec2(0.0f, -50.0f),
             Vec2(cardSize.x - 60.0f, 120.0f)),
        title, 84.0f, kInk, true);
  o->setActive(false);
  return o;
}

}  // namespace scenes::ui

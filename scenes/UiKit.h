#pragma once
// Small builders for UI scene data: placed rectangles, images, labels, buttons and panels.
#include <functional>
#include <string>

#include "platform/math/Math.h"

namespace rp {
class Engine;
class Object;
class Image;
class Text;
}  // namespace rp

namespace scenes::ui {

inline const rp::Vec4 kHeader{0.10f, 0.17f, 0.31f, 1.0f};
inline const rp::Vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
inline const rp::Vec4 kPanel{0.96f, 0.93f, 0.85f, 1.0f};
inline const rp::Vec4 kGreen{0.30f, 0.78f, 0.35f, 1.0f};
inline const rp::Vec4 kBlue{0.25f, 0.55f, 0.92f, 1.0f};
inline const rp::Vec4 kOrange{0.96f, 0.58f, 0.16f, 1.0f};
inline const rp::Vec4 kInk{0.20f, 0.16f, 0.14f, 1.0f};

// A UI object placed by its anchor point, pivot, offset and size.
rp::Object* nodo(rp::Engine& e, const std::string& name, rp::Object* parent, rp::Vec2 anchor, rp::Vec2 pivot,
                 rp::Vec2 pos, rp::Vec2 size);
// A UI object that fills its parent.
rp::Object* lleno(rp::Engine& e, const std::string& name, rp::Object* parent);
rp::Image* imagen(rp::Object* o, const std::string& sprite, rp::Vec4 color, bool sliced = false);
rp::Text* texto(rp::Object* o, const std::string& s, float size, rp::Vec4 color = rp::Vec4(1.0f), bool bold = false,
                bool outline = false);
// A round icon button.
rp::Object* botonIcono(rp::Engine& e, const std::string& name, rp::Object* parent, rp::Vec2 pos, float size,
                       const std::string& sprite, std::function<void()> handler);
// A wide button with an icon and a label.
rp::Object* botonAncho(rp::Engine& e, const std::string& name, rp::Object* parent, rp::Vec2 pos, rp::Vec4 color,
                       const std::string& icon, const std::string& label, std::function<void()> handler);
// A full-screen panel, inactive: a dim backdrop that takes every touch, and a card in the middle.
rp::Object* panel(rp::Engine& e, const std::string& name, rp::Object* canvas, const std::string& title,
                  rp::Vec2 cardSize, rp::Object** card);

}  // namespace scenes::ui

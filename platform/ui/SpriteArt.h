#pragma once
// The UI's sprites, drawn in code: anti-aliased shapes from distance functions.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rp {

// An RGBA image, premultiplied alpha, rows from the top.
struct SpriteImage {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // Nine-slice border in pixels (left, bottom, right, top); zero for plain sprites.
  glm::vec4 border{0.0f};
};

// Every built-in sprite. Names: "white", "panel", "button", "frame", "music_on", "music_off",
// "sound_on", "sound_off", "pause", "play", "retry", "next", "home", "bar_bg", "bar_fill",
// "goal_marker", "gem", "star", "badge", "tick", "chest", "portrait", "padlock", "joystick_ring",
// "joystick_knob".
std::vector<SpriteImage> makeBuiltinSprites();

}  // namespace rp

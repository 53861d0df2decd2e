#pragma once
#include <string>

// The game's sprites, handed to the engine at start-up.
namespace scenes {

// "music_on", "music_off", "sound_on", "sound_off", "pause", "play", "retry", "next", "home",
// "bar_bg", "bar_fill", "goal_marker", "gem", "star", "badge", "tick", "chest", "portrait",
// "padlock", and the menus' portraits, slot borders and crown below. Painted the first time the UI
// atlas needs its sprites.
void registerSprites();

std::string retrato(int personaje);           // a character's portrait
std::string retratoBloqueado(int personaje);  // its silhouette with a padlock
inline const char* kBordeNormal = "borde/normal";
inline const char* kBordeSel = "borde/sel";
inline const char* kCorona = "corona";  // the completion badge

}  // namespace scenes

#pragma once
// Sprites of the menus, drawn in code: character portraits (owned, and locked as a silhouette with a
// padlock), slot borders and the completion crown.
#include <string>

namespace scenes {

// Adds the sprites to the UI atlas; safe to call more than once.
void registerMenuSprites();

std::string retrato(int personaje);           // the character's portrait
std::string retratoBloqueado(int personaje);  // its silhouette with a padlock
inline const char* kBordeNormal = "borde/normal";
inline const char* kBordeSel = "borde/sel";
inline const char* kCorona = "corona";

}  // namespace scenes

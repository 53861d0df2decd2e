#pragma once
// Checks on the UI atlas's sprites shared by the engine's tests and the game's.
#include <string>
#include <vector>

// Each named sprite is in the atlas, at least 5% painted, placed at its own size, and unlike every
// other one named.
void expectPaintedAndDistinct(const std::vector<std::string>& names);

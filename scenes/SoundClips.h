#pragma once
// The game's sound table, handed to the engine at start-up.
#include "SCRIPTS/GameIds.h"

namespace scenes {

// Clips 0 to kClipCount - 1 of the table; the music comes after them.
using ::kClipCount;
using ::kMusicClip;

// Hands the clips and the music to the engine's clip library.
void registerSoundClips();

}  // namespace scenes

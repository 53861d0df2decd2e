#pragma once
// The game's sound table, handed to the engine at start-up.
namespace scenes {

// Clips 0 to kClipCount - 1 of the table; the music comes after them.
inline constexpr int kClipCount = 26;
inline constexpr int kMusicClip = kClipCount;

// Hands the clips and the music to the engine's clip library.
void registerSoundClips();

}  // namespace scenes

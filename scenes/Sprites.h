#pragma once
// The game's sprites, handed to the engine at start-up.
namespace scenes {

// "music_on", "music_off", "sound_on", "sound_off", "pause", "play", "retry", "next", "home",
// "bar_bg", "bar_fill", "goal_marker", "gem", "star", "badge", "tick", "chest", "portrait",
// "padlock". Painted the first time the UI atlas needs its sprites.
void registerSprites();

}  // namespace scenes

#pragma once
// The numbers the game's classes and its scene data share: physics layers, tags, effect and clip
// indexes, and the level count. Anything that names one of these uses this header.

// Levels 0 to kNiveles - 1; a victory on the last one wraps play back to level 0.
inline constexpr int kNiveles = 70;

// How many kinds of each thing the scene data makes.
inline constexpr int kPersonajes = 8;   // characters to wear
inline constexpr int kHerramientas = 8; // tools on the wheel
inline constexpr int kObjetos = 10;     // kinds of pushable object
inline constexpr int kRocas = 3;        // rock sizes

// Physics layers. Pushable objects move to the falling layer over a hole and back when they leave it.
inline constexpr int kCapaObjetos = 6;      // pushable objects
inline constexpr int kCapaCaida = 7;        // pushable objects over a hole: they pass through the floor
inline constexpr int kCapaSuelo = 8;        // floor pieces and the bridge
inline constexpr int kCapaMuro = 9;         // walls and the rim of a hole: they stop the player, not what it pushes
inline constexpr int kCapaParedHueco = 10;  // the shaft walls under a hole
inline constexpr int kCapaBorde = 11;       // the field's outer walls: they stop the player and what it pushes
// A tool is a kinematic body of its own, carried by the player: it meets what it pushes, not the
// player, and no wall stops it, so a wide tool goes wherever the player can.
inline constexpr int kCapaHerramienta = 12;
inline constexpr int kCapaJugador = 0;      // the player's body

// Tags.
inline constexpr const char* kTagObjeto = "Objeto";
inline constexpr const char* kTagAgua = "Agua";
inline constexpr const char* kTagFuego = "Fuego";
inline constexpr const char* kTagIman = "Iman";
inline constexpr const char* kTagPowerUp = "PowerUp";
inline constexpr const char* kTagTornado = "Tornado";

// The effect table: the pool's templates in this order.
enum EffectTable : int {
  FxSplash = 0,
  FxBurning = 1,
  FxBurntUp = 2,
  FxPowerUp4 = 3,
  FxPowerUp5 = 4,
  FxPowerUp6 = 5,
  FxGemBurst = 6,
  FxGemCollected = 7,
};
inline constexpr int kEffectCount = 8;

// The sound clip table: the scene's audio manager holds the clips in this order.
enum ClipTable : int {
  ClipSplash1 = 0,
  ClipSplash2 = 1,
  ClipSplash3 = 2,
  ClipPowerUp4 = 3,
  ClipFreeze = 4,
  ClipIceTap1 = 5,
  ClipIceTap2 = 6,
  ClipIceTap3 = 7,
  ClipIceTap4 = 8,
  ClipIceTap5 = 9,
  ClipIceTap6 = 10,
  ClipMagnet = 11,
  ClipPowerUp5 = 12,
  ClipPowerUp6 = 13,
  ClipIceBreak = 14,
  ClipGemBurst = 15,
  ClipBurntUp = 16,
  ClipButtonForward = 17,
  ClipButtonBack = 18,
  ClipSpeedStart = 19,
  ClipSpeedEnd = 20,
  ClipReversed = 21,
  ClipVictory = 22,
  ClipDefeat = 23,
  ClipChest = 24,
  ClipGemCollected = 25,
};
inline constexpr int kClipCount = 26;
inline constexpr int kMusicClip = kClipCount;  // the menu and level music, after the table

// Button clicks, counted from ClipButtonForward.
enum BotonClip : int { BotonAdelante = 0, BotonAtras = 1 };

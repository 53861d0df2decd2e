#pragma once
// The ice around the player while frozen, and the broken ice left when it breaks.
namespace rp {
class Object;
}
class Jugador;

namespace scenes {

// Adds the freeze mini-game to the player's template: the ice block, the broken ice with its
// shards, and the component that counts the pushes. The scene wires the stick afterwards.
void hieloDelJugador(rp::Object& root, Jugador& j);

}  // namespace scenes

#pragma once
#include <vector>

#include "SCRIPTS/GameIds.h"

// Scene data written as code, one file per kind of content. registerAll() registers both scenes and
// every object template.
namespace rp {
class Engine;
class Object;
}
class CreadorEscenario;
class SalvaPartida;

namespace scenes {

// Registers the game's content, scenes 0 (MenuScene) and 1 (PlayScene) and every template; safe to
// call more than once.
void registerAll();
// Hands the engine what it shows and plays for the game: the sound table and music, the sprites, the
// data folder's name and the level templates' folder. Safe to call more than once.
void registerContent();

// Templates and meshes, one kind each (called by registerAll):
void registerCharacterMeshes();   // Characters.cpp: the bodies the player wears, limbs, held magnet
void registerToolTemplates();     // Tools.cpp: "Herramientas/0" to "Herramientas/7"
void registerPushableTemplates(); // Pushables.cpp: "Objetos/0" to "Objetos/9"
void registerEffectTemplates();   // Effects.cpp: the eight pooled effects "Efectos/..."
void registerPlayerTemplate();    // Player.cpp: "Jugador"
void registerLevelPieces();       // LevelPieces.cpp: floor, water, holes, fires, rocks, power-up boxes,
                                  //   gems, the enemy ("Nivel/...")
void registerLevelFiles();        // LevelFiles.cpp: the "ESCENARIOS/" loader of the stored levels
// The stored level's generator, containers, walls and kill zone (LevelPieces.cpp; LevelFiles.cpp
// calls it once a file has been read and checked), and the layer rules its pieces need.
void buildStoredLevel(rp::Object& root, const CreadorEscenario& ajustes, const SalvaPartida& salva);
void applyLevelLayers(rp::Engine& e);

void buildMenuScene(rp::Engine& e);  // MenuScene.cpp
// The character screen of MenuScene (CharacterScreen.cpp), built inactive except the object that
// carries its component, so that its set-up runs at the menu's load. `menu` is the main menu object.
struct CharacterScreen {
  rp::Object* pantalla = nullptr;     // carries MenuPersonajes
  std::vector<rp::Object*> abrir;     // what the main menu shows to open it, in order
};
CharacterScreen buildCharacterScreen(rp::Engine& e, rp::Object* menu);
// The objects of MenuScene that outlive scene changes (Info, Ads, Analisis), in scene-data order.
void buildPersistent(rp::Engine& e);  // MenuScene.cpp
void buildAds(rp::Engine& e);         // MenuScene.cpp: the advert service; the first one survives scene changes
void buildPlayScene(rp::Engine& e);   // PlayScene.cpp: calls the pieces below in scene-data order
// PlayScene pieces:
rp::Object* buildHud(rp::Engine& e);          // Hud.cpp: canvas, Interfaz, panels, buttons, joystick
void buildLevelState(rp::Engine& e);          // PlayScene.cpp: Escenario
void buildSound(rp::Engine& e, int scene);    // Sound.cpp: Sonido with its pool, music source, listener
void buildEffectPool(rp::Engine& e);          // Effects.cpp: Particulas with the effect templates
extern const char* const kEfectos[kEffectCount];  // Effects.cpp: the effect templates, in effect-table order
void buildPlayer(rp::Engine& e);              // Player.cpp: the player, wired to the stick and the HUD
void buildPlayActors(rp::Engine& e);          // PlayScene.cpp: the effect pool, then the player
void buildWheel(rp::Engine& e, rp::Object* hudCanvas);  // Wheel.cpp: Ruleta
// Wheel.cpp: the wheel's face, hub and needle dot, painted with the other start-up sprites.
void registerWheelSprites();
void buildLevelLoader(rp::Engine& e);         // LevelFiles.cpp: CargaPartida (last: it builds the level)
void buildCamera(rp::Engine& e);              // PlayScene.cpp: camera and sun

}  // namespace scenes

#pragma once
// Scene data written as code. registerAll() registers both scenes and every object template.
namespace rp {
class Engine;
class Object;
}

namespace scenes {

// Registers the game's content, scenes 0 (MenuScene) and 1 (PlayScene) and every template; safe to
// call more than once.
void registerAll();
// Hands the engine what it shows and plays for the game: the sound table and music, the sprites, the
// data folder's name and the level templates' folder. Safe to call more than once.
void registerContent();

// Pieces, one file each (called by registerAll and the scene builders):
void registerActorTemplates();  // Actors.cpp: player, tools, pushable objects, effects
void registerLevelTemplates();  // LevelContent.cpp: floor, water, walls, holes, fires, rocks, kill zone,
                                //   power-up boxes, gems, enemy, and the "ESCENARIOS/" loader
void buildMenuScene(rp::Engine& e);  // MenuScene.cpp
// The objects of MenuScene that outlive scene changes (Info, Ads), in scene-data order.
void buildPersistent(rp::Engine& e);  // MenuScene.cpp
void buildPlayScene(rp::Engine& e);  // PlayScene.cpp: calls the pieces below in scene-data order
// PlayScene pieces:
rp::Object* buildHud(rp::Engine& e);          // Hud.cpp: canvas, Interfaz, panels, buttons, joystick
void buildLevelState(rp::Engine& e);          // Hud.cpp: Escenario
void buildSound(rp::Engine& e, int scene);    // Sound.cpp: Sonido with its pool, music source, listener
void buildPlayActors(rp::Engine& e);          // Actors.cpp: Particulas pool, player
void buildWheel(rp::Engine& e, rp::Object* hudCanvas);  // Wheel.cpp: Ruleta
void buildLevelLoader(rp::Engine& e);         // LevelContent.cpp: CargaPartida (last: it builds the level)
void buildCamera(rp::Engine& e);              // PlayScene.cpp: camera and sun

}  // namespace scenes

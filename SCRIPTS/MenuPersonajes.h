#pragma once
// The character screen: one slot per character with its state, a chest bought with gems that grants
// a random character, the choice of the character to play, and a preview the finger turns.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Stored state of a character under "Personaje" + index.
enum CharacterState { Locked = 0, Owned = 1, Selected = 2 };

class MenuPersonajes : public rp::Component {
  RP_COMPONENT(MenuPersonajes)
 public:
  // Selected character; outlives scene loads. The player wears it.
  static inline int idPers = 0;
  // Back to the start-up values of the class-wide fields above.
  static void resetStatics() { idPers = 0; }

  // Scene data.
  int precioCofre = 0;
  rp::Ref<rp::Object> traPer;                  // the preview the finger turns
  rp::Ref<rp::SkinnedMeshRenderer> skin;       // the preview character
  rp::Ref<rp::SkinnedMeshRenderer> skinCofre;  // the character the chest reveals
  std::vector<std::string> spPersonajes;       // portraits, owned or selected
  std::vector<std::string> spNoPersonajes;     // portraits, locked
  std::vector<std::string> spSel;              // slot border: [0] normal, [1] selected
  std::vector<std::string> mesh;               // character meshes, in character order
  std::vector<rp::Ref<rp::Image>> imPers;      // slot portraits; their count is the number of characters
  std::vector<rp::Ref<rp::Image>> imBorde;     // slot borders
  std::vector<rp::Ref<rp::Button>> botPers;    // slot buttons
  float velRot = 0.0f;                         // degrees of turn per pixel of finger movement
  int uiLayerMask = 0;                         // layers whose UI stops a touch from turning the preview
  rp::Ref<rp::GraphicRaycaster> raycaster;
  rp::Ref<rp::EventSystem> eventSystem;
  std::vector<rp::Ref<rp::Object>> elementos;  // [0] and [1] hide while a chest opens; all hide on back
  rp::Ref<rp::Object> menu;                    // the main menu object
  rp::Ref<rp::Object> cofre;                   // the chest, shown while it opens
  rp::Ref<rp::Animator> anim;                  // the chest's controller ("abrir")
  rp::Ref<rp::Animator> animPers;              // the revealed character's controller ("estado")
  rp::Ref<rp::Text> textGemas;
  rp::Ref<rp::Text> textPrecio;

  // Set by code.
  std::vector<int> persEstados;  // the states read at set-up
  bool pulsadaUI = false;        // the current touch began on UI of uiLayerMask

  void onFirstFrame() override;  // the set-up
  void onFrame() override;       // drag to turn

  void AbrirCofre();
  void CambioPeronaje(int id);
  void MenuPrincipal();

  rp::Routine AbrirCofreDesp(int id);

  void fields(rp::Fields& f) override;

 private:
  // Slot pieces by index; null (or an empty name) past the end of a short list.
  rp::Image* borde(int i) const;
  rp::Image* retrato(int i) const;
  rp::Button* boton(int i) const;
  const std::string& sprite(const std::vector<std::string>& list, int i) const;
  void verPersonaje(int i);  // the preview faces front in character i
  void mostrar(size_t elemento, bool on);
};

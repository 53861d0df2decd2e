#pragma once
// The main menu: the completion badge once every level is won, Play, and the way to the character
// screen.
#include <vector>

#include "platform/core/Object.h"

class MenuPrincipal : public rp::Component {
  RP_COMPONENT(MenuPrincipal)
 public:
  // Scene data.
  std::vector<rp::Ref<rp::Object>> elementos;  // shown when the character screen opens
  rp::Ref<rp::Object> complete;                // the completion badge

  void onFirstFrame() override;

  // Play: an interstitial if one is due, then the level.
  void Jugar();
  // Opens the character screen.
  void Decoracion();

  void fields(rp::Fields& f) override;
};

// Renders one moment of the freeze or of a released effect in a real level, for looking at:
//   stage_shot ice|broken|tornado|explosion LEVEL SEED OUT.png [WxH [far]]
// ice: the player frozen with the hint; broken: just after the ice breaks; tornado and explosion:
// the effect released among the objects nearest the player. Each moment comes from the power-up
// outcome that gives it, as if a box stood there.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SCRIPTS/Congelado.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/Objetos.h"
#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/UiSystem.h"
#include "scenes/FieldCamera.h"
#include "scenes/Scenes.h"

namespace {

// The middle of the three objects nearest the player, on the floor.
rp::Vec3 entreObjetos(rp::Engine& e, const rp::Vec3& jugador) {
  std::vector<rp::Vec3> cerca;
  for (rp::Object* o : e.objects())
    if (o->activeInHierarchy() && o->getComponent<Objetos>()) cerca.push_back(o->position());
  std::sort(cerca.begin(), cerca.end(), [&](const rp::Vec3& a, const rp::Vec3& b) {
    return rp::distance(a, jugador) < rp::distance(b, jugador);
  });
  if (cerca.empty()) return jugador + rp::Vec3(2.0f, 0.0f, 2.0f);
  rp::Vec3 m(0.0f);
  size_t n = std::min<size_t>(3, cerca.size());
  for (size_t i = 0; i < n; ++i) m += cerca[i];
  m /= static_cast<float>(n);
  m.y = 0.0f;
  return m;
}

// The camera near the moment, looking down on it from the front, as close as a person would lean.
void acercar(rp::Engine& e, rp::Vec3 centro, float lejos) {
  rp::Object* cam = e.find("Main Camera");
  if (!cam) return;
  if (auto* fc = cam->getComponent<FieldCamera>()) fc->setEnabled(false);
  rp::Vec3 ojo = centro + rp::Vec3(0.0f, 0.8f, -0.7f) * lejos;
  cam->setPosition(ojo);
  cam->setRotation(rp::lookRotation(centro - ojo));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: stage_shot ice|broken|tornado|explosion LEVEL SEED OUT.png [WxH [far]]\n");
    return 2;
  }
  std::string que = argv[1];
  int nivel = std::atoi(argv[2]);
  uint64_t seed = std::strtoull(argv[3], nullptr, 10);
  std::string out = argv[4];
  rp::WindowConfig wc;
  wc.width = 540;
  wc.height = 960;
  if (argc > 5) std::sscanf(argv[5], "%dx%d", &wc.width, &wc.height);
  wc.hidden = true;
  wc.vsync = false;
  setenv("ALSOFT_DRIVERS", "null", 0);

  scenes::registerAll();
  rp::Window window;
  if (!window.open(wc)) {
    std::fprintf(stderr, "stage_shot: cannot open a window (%s)\n", window.error().c_str());
    return 1;
  }
  auto owned = rp::makeEngine(true, true, seed);
  rp::Engine& e = *owned;
  auto* render = e.addSystem(std::make_unique<rp::RenderSystem>(e, &window));
  if (!render->init()) {
    std::fprintf(stderr, "stage_shot: cannot draw (%s)\n", render->error().c_str());
    return 1;
  }
  if (auto* ui = e.system<rp::UiSystem>()) render->addOverlay([ui](int w, int h) { ui->drawUi(w, h); });
  e.build([](rp::Engine& en) { scenes::buildPersistent(en); });
  Info::nivel = nivel;
  e.loadSceneNow(1);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      glm::ivec2 d = window.drawableSize(), s = window.windowSize();
      rp::Input::setScreenSize(d.x, d.y, s.x, s.y);
      window.pumpEvents();
      e.frame();
    }
  };
  frames(60);
  Jugador* j = Jugador::inst.get();
  if (!j) {
    std::fprintf(stderr, "stage_shot: the level has no player\n");
    return 1;
  }
  rp::Vec3 p = j->object().position();
  bool cerca = argc <= 6 || std::string(argv[6]) != "far";
  if (que == "ice" || que == "broken") {
    j->Premio(3, p);
    frames(que == "ice" ? 20 : 4);
    auto* c = static_cast<Congelado*>(j->congelado.get());
    for (int i = 0; que == "broken" && c && c->enabled() && i < 100; ++i) {
      j->joy->setTestInput(i % 2 == 0 ? 1.0f : -1.0f, 0.0f);
      frames(2);
    }
    j->joy->clearTestInput();
    if (cerca) acercar(e, p + rp::Vec3(0.0f, 0.9f, 0.0f), 8.0f);
    frames(que == "ice" ? 1 : 10);
  } else if (que == "tornado" || que == "explosion") {
    // As if a box at the box height stood there: outcome 5 releases the blast at the box, outcome
    // 6 the tornado on the floor under it.
    rp::Vec3 m = entreObjetos(e, p);
    j->Premio(que == "tornado" ? 6 : 5, m + rp::Vec3(0.0f, 0.6f, 0.0f));
    if (cerca) acercar(e, m + rp::Vec3(0.0f, 1.0f, 0.0f), 13.0f);
    frames(que == "tornado" ? 110 : 14);
  } else {
    std::fprintf(stderr, "stage_shot: unknown moment '%s'\n", que.c_str());
    return 2;
  }
  return render->screenshot(out) ? 0 : 1;
}

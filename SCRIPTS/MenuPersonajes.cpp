// The character screen, where gems buy chests of characters and the player picks who to play.
#include "SCRIPTS/MenuPersonajes.h"

#include "SCRIPTS/GameIds.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Sonido.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/store/Store.h"

namespace {

// Store key of a character's state, so clave(3) is "Personaje3". Reading at start-up and writing
// from the chest and the selection both build it here; another spelling would no longer find the
// states already stored.
std::string clave(int i) { return "Personaje" + std::to_string(i); }

// Bounds-checked lookup: a negative index, one past the end or an empty reference yields nullptr.
// Callers test only the pointer, so the scene lists may differ in length.
template <class T>
T* en(const std::vector<rp::Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)].get() : nullptr;
}

}  // namespace

rp::Image* MenuPersonajes::borde(int i) const { return en(imBorde, i); }
rp::Image* MenuPersonajes::retrato(int i) const { return en(imPers, i); }
rp::Button* MenuPersonajes::boton(int i) const { return en(botPers, i); }

// An index off the list yields the static empty string. It has to be static because the method
// returns a reference, which must outlive the call.
const std::string& MenuPersonajes::sprite(const std::vector<std::string>& list, int i) const {
  static const std::string none;
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : none;
}

// Shows character i on the preview model. The half turn about y undoes what the player's dragging
// left behind, and it happens even when the index has no mesh.
void MenuPersonajes::verPersonaje(int i) {
  if (traPer) traPer->setLocalEulerAngles({0.0f, 180.0f, 0.0f});
  if (skin && i >= 0 && i < static_cast<int>(mesh.size())) skin->setMesh(mesh[static_cast<size_t>(i)]);
}

// Switches one entry of `elementos`; an index past the end or an empty entry is ignored. The chest
// uses entries 0 and 1.
void MenuPersonajes::mostrar(size_t elemento, bool on) {
  if (elemento < elementos.size() && elementos[elemento]) elementos[elemento]->setActive(on);
}

// Brings every slot in line with the stored states. If no slot reads as selected, idPers and the
// preview stay as they were.
void MenuPersonajes::onFirstFrame() {
  // 1.
  if (textGemas && Info::inst) textGemas->setText(std::to_string(Info::inst->gemas));
  if (textPrecio) textPrecio->setText(std::to_string(precioCofre));
  // 2.
  const int n = static_cast<int>(imPers.size());
  // The number of portraits sets the number of slots; borders or buttons missing for a slot are
  // skipped below.
  persEstados.assign(static_cast<size_t>(n), 0);
  // 3. Anything but locked or owned reads as selected; the highest such slot wins.
  rp::Store& store = rp::Store::get();
  for (int i = 0; i < n; ++i) {
    const int s = store.getInt(clave(i));
    persEstados[static_cast<size_t>(i)] = s;
    const bool seleccionado = s != Locked && s != Owned;
    if (rp::Image* b = borde(i)) b->setSprite(sprite(spSel, seleccionado ? 1 : 0));
    if (rp::Image* r = retrato(i)) r->setSprite(sprite(s == Locked ? spNoPersonajes : spPersonajes, i));
    if (rp::Button* bt = boton(i)) bt->setInteractable(s != Locked);
    if (seleccionado) {
      verPersonaje(i);
      idPers = i;
    }
  }
}

// Pays, draws and stores the character at once, and leaves only the show to AbrirCofreDesp. As
// ownership is written before the first wait, a show cut short does not cost the player the
// character.
void MenuPersonajes::AbrirCofre() {
  Info* info = Info::inst.get();
  // 1. Gems equal to the price are enough.
  if (!info || precioCofre > info->gemas) {
    rp::log("NO PUEDES");
    return;
  }
  // 2.
  info->MasGemas(-precioCofre);
  if (textGemas) textGemas->setText(std::to_string(info->gemas));
  // 3.
  mostrar(0, false);
  // Entries 0 and 1 stay hidden during the show; AbrirCofreDesp brings them back at its end.
  mostrar(1, false);
  if (cofre) cofre->setActive(true);
  // 4. Character 0 never comes out of a chest.
  const int id = rp::Random::range(1, static_cast<int>(mesh.size()));
  // 5.
  if (skinCofre && id < static_cast<int>(mesh.size())) skinCofre->setMesh(mesh[static_cast<size_t>(id)]);
  // 6. The selected character stays selected; a duplicate grants nothing more.
  if (id != idPers) rp::Store::get().setInt(clave(id), Owned);
  // 7.
  if (animPers) animPers->setInteger("estado", 1);
  // 8.
  startRoutine(AbrirCofreDesp(id));
}

// The timed part of the chest: the lid opens after 1.5 seconds, and 3.5 seconds later, 5 in all,
// the chest goes away and the hidden entries return.
rp::Routine MenuPersonajes::AbrirCofreDesp(int id) {
  if (Sonido::Inst) Sonido::Inst->RealizarSonido(ClipChest, 1.0f);
  co_await rp::wait(1.5f);
  if (anim) anim->setBool("abrir", true);
  if (animPers) animPers->setInteger("estado", 2);
  rp::Image* b = borde(id);
  // Selection is read from the border's sprite here, not from idPers. A slot without a border, or
  // an empty spSel, counts as not selected.
  const bool seleccionado = b && !spSel.empty() && b->sprite() == sprite(spSel, 1);
  if (!seleccionado)
    if (rp::Image* r = retrato(id)) r->setSprite(sprite(spPersonajes, id));
  // onFirstFrame turned the button off if the slot was locked; this makes the new character
  // selectable without loading the screen again.
  if (rp::Button* bt = boton(id)) bt->setInteractable(true);
  co_await rp::wait(3.5f);
  if (cofre) cofre->setActive(false);
  mostrar(0, true);
  mostrar(1, true);
}

// Moves the selection to `id`, on screen and in the store.
void MenuPersonajes::CambioPeronaje(int id) {
  // 1.
  if (Sonido::Inst) Sonido::Inst->Boton(BotonAdelante);
  // 2.
  verPersonaje(id);
  // 3.
  rp::Store& store = rp::Store::get();
  // The old slot is released before the new one is claimed. With idPers 2 and id 2, slot 2 is
  // written Owned and then Selected, so it ends as selected; the other way round it would end as
  // merely owned.
  if (rp::Image* b = borde(idPers)) b->setSprite(sprite(spSel, 0));
  store.setInt(clave(idPers), Owned);
  // 4.
  idPers = id;
  // 5.
  if (rp::Image* b = borde(id)) b->setSprite(sprite(spSel, 1));
  store.setInt(clave(id), Selected);
}

// The way back from MenuPrincipal::Decoracion: the menu comes on and this screen's elements go
// off, its own object last.
void MenuPersonajes::MenuPrincipal() {
  if (Sonido::Inst) Sonido::Inst->Boton(BotonAtras);
  if (menu) menu->setActive(true);
  for (auto& e : elementos)
    if (e) e->setActive(false);
  object().setActive(false);
}

// The start of a touch decides whether it belongs to the interface, and `pulsadaUI` keeps that
// answer for the whole drag. A finger that lands on a button therefore never turns the model, even
// after sliding off it.
void MenuPersonajes::onFrame() {
  if (rp::Input::touchCount() == 0) return;
  // Only the first finger turns the preview.
  const rp::Touch& t = rp::Input::getTouch(0);
  if (t.phase == rp::TouchPhase::Began) {
    rp::PointerEventData datos(eventSystem.get());
    datos.position = t.position;
    std::vector<rp::UiHit> hits;
    if (raycaster) raycaster->Raycast(datos, hits);
    // Cleared for each new touch, or one press on the interface would block all later drags.
    pulsadaUI = false;
    const auto mascara = static_cast<uint32_t>(uiLayerMask);
    for (const rp::UiHit& h : hits) {
      // The layer number becomes a single bit; & 31 keeps the shift within 32 bits.
      const uint32_t capa = 1u << static_cast<uint32_t>(h.object->layer() & 31);
      // Adding the bit leaves the mask unchanged only if the mask already holds it. With mask 32,
      // layer 5 gives 32 | 32 = 32 and counts, while layer 0 gives 32 | 1 = 33 and does not.
      if (h.object->activeInHierarchy() && (mascara | capa) == mascara) pulsadaUI = true;
    }
    return;
  }
  // The turn follows the finger in pixels, not frame time or the time scale.
  if (t.phase == rp::TouchPhase::Moved && !pulsadaUI && traPer)
    traPer->rotate({0.0f, -t.deltaPosition.x * velRot, 0.0f});
}

// persEstados and pulsadaUI are listed too, though onFirstFrame and each new touch overwrite them.
void MenuPersonajes::fields(rp::Fields& f) {
  f("idPers", idPers);
  f("precioCofre", precioCofre);
  f("traPer", traPer);
  f("skin", skin);
  f("skinCofre", skinCofre);
  f("spPersonajes", spPersonajes);
  f("spNoPersonajes", spNoPersonajes);
  f("spSel", spSel);
  f("mesh", mesh);
  f("imPers", imPers);
  f("imBorde", imBorde);
  f("botPers", botPers);
  f("velRot", velRot);
  f("uiLayerMask", uiLayerMask);
  f("raycaster", raycaster);
  f("eventSystem", eventSystem);
  f("elementos", elementos);
  f("menu", menu);
  f("cofre", cofre);
  f("anim", anim);
  f("animPers", animPers);
  f("textGemas", textGemas);
  f("textPrecio", textPrecio);
  f("persEstados", persEstados);
  f("pulsadaUI", pulsadaUI);
}

// Puts every class-wide field of the game's classes back to its start-up value, class by class.
#include "SCRIPTS/Statics.h"

#include "SCRIPTS/Ads.h"
#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Info.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/Jugador.h"
#include "SCRIPTS/MenuPersonajes.h"
#include "SCRIPTS/Particulas.h"
#include "SCRIPTS/Ruleta.h"
#include "SCRIPTS/Sonido.h"

void resetAllStatics() {
  Ads::resetStatics();
  Agua::resetStatics();
  Enemigo::resetStatics();
  Escenario::resetStatics();
  Info::resetStatics();
  Interfaz::resetStatics();
  Jugador::resetStatics();
  MenuPersonajes::resetStatics();
  Particulas::resetStatics();
  Ruleta::resetStatics();
  Sonido::resetStatics();
}

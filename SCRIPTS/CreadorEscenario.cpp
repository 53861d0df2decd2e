// The level generator: a level number becomes a field, a river and what stands on them.
#include "SCRIPTS/CreadorEscenario.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "SCRIPTS/Agua.h"
#include "SCRIPTS/Agujero.h"
#include "SCRIPTS/Enemigo.h"
#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/Fuego.h"
#include "SCRIPTS/Interfaz.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/Navigation.h"

using rp::Vec2;
using rp::Vec3;

namespace {

// The whole number v, when it lies within int's range (a cast of anything else is undefined).
std::optional<int> entero(float v) {
  // Written as a negated range test so that NaN is refused too. The upper bound is strict because
  // 2147483648 is exact as a float while the largest int is not. What passes is cut toward zero:
  // 26.4 gives 26.
  if (!(v >= -2147483648.0f && v < 2147483648.0f)) return std::nullopt;
  return static_cast<int>(v);
}

// Round half to even, as the grid counts need (14.5 gives 14, 15.5 gives 16). Only for sizes that
// MedidasValidas has passed.
int nearest(float v) { return static_cast<int>(std::nearbyint(v)); }

// A missing place is logged and costs only that one item; the callers go on with the next one.
void sinSitio(CreadorEscenario::Colocado::Tipo t, int i, int lado) {
  rp::log(std::string("CreadorEscenario: no free place for ") + CreadorEscenario::Colocado::nombre(t) + " " +
          std::to_string(i) + " (side " + std::to_string(lado) + " cells); left out");
}

}  // namespace

// Six significant digits, as %g gives: 25.2 prints as 25.2 and 1234567 as 1.23457e+06. The result
// always fits the buffer.
std::string textoNumero(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// There is no default branch, so a value outside the enumerators falls through to "item".
const char* CreadorEscenario::Colocado::nombre(Tipo t) {
  switch (t) {
    case Tipo::Enemigo: return "enemy";
    case Tipo::PowerUp: return "powerup";
    case Tipo::Gema: return "gem";
    case Tipo::Agujero: return "hole";
    case Tipo::Fuego: return "fire";
    case Tipo::Roca: return "rock";
    case Tipo::Objeto: return "object";
  }
  return "item";
}

// ---------------------------------------------------------------- creation and first frame

void CreadorEscenario::onCreate() {
  // A stored template cannot name the scene's level state, so it leaves the reference empty.
  if (!escenario) escenario = Escenario::inst;
  // The level number must be worked out first, since it sets the counts and lists by which Falta
  // decides which templates are needed. PonerParametros has logged its own reason when it fails.
  if (automatico && !PonerParametros()) return;
  // Nothing is built unless all of it can be: a level is never left half made.
  std::string falta = Falta();
  std::string campo, motivo;
  if (!falta.empty()) {
    rp::log("CreadorEscenario: the level data lacks " + falta + "; level not built");
    return;
  }
  if (!MedidasValidas(&campo, &motivo)) {
    rp::log("CreadorEscenario: " + campo + ": " + motivo + "; level not built");
    return;
  }
  // The level state receives its limit and goal only after every check has passed, so a refused
  // level leaves it untouched.
  escenario->tiempo = tiempo;
  escenario->objetivo = objetivo;
  CrearRecursos();
  CrearEscenario();
}

// Names the first missing reference, or returns an empty string when the build can go ahead. The
// builders dereference what is tested here without looking again. Rock and object templates are
// left to colocarContenido, which skips a kind that has none.
std::string CreadorEscenario::Falta() const {
  auto hay = [](const rp::Ref<rp::Object>& r) { return static_cast<bool>(r); };
  if (!escenario) return "escenario";
  if (!Escenario::inst) return "a registered Escenario";
  if (!hay(sueloPre)) return "sueloPre";
  if (!hay(aguaPre)) return "aguaPre";
  if (!hay(sueloPadre) || !sueloPadre->parent()) return "sueloPadre with a parent";
  if (!hay(objetosPadre)) return "objetosPadre";
  if (!hay(eliminar)) return "eliminar";
  if (!hay(bordesPadre)) return "bordesPadre";
  // The builders index only the first four and the first six walls, but pasosFinales moves every
  // entry under a new parent, so an empty one further along the list is refused as well.
  if (bordes.size() < 4 || !std::all_of(bordes.begin(), bordes.end(), hay)) return "four bordes";
  if (bordesAgua.size() < 6 || !std::all_of(bordesAgua.begin(), bordesAgua.end(), hay)) return "six bordesAgua";
  // From here on a template is demanded only when the level uses it: a level without power-ups may
  // leave both references empty.
  if (powerUps > 0 && (!hay(powerUpPre) || !hay(powerPadre))) return "powerUpPre and powerPadre";
  if (gemas > 0 && (!hay(gemaPre) || !hay(gemaPadre))) return "gemaPre and gemaPadre";
  if (!agujero.empty() && (!hay(agujeroPre) || !hay(agujerosPadre))) return "agujeroPre and agujerosPadre";
  if (!fuego.empty() && (!hay(fuegoPre) || !hay(fuegoPadre))) return "fuegoPre and fuegoPadre";
  if (!rocas.empty() && !hay(rocasPadre)) return "rocasPadre";
  if (rioBorde && enemigo && (!hay(enemigoPre) || !hay(enemigoPadre))) return "enemigoPre and enemigoPadre";
  return {};
}

void CreadorEscenario::onFirstFrame() {
  // The tool wheel starts the countdown; here the HUD only learns the time.
  if (Interfaz::inst) Interfaz::inst->ColocarTexto(tiempo);
}

// ---------------------------------------------------------------- level table

bool CreadorEscenario::PonerFilaDigito(int n, std::string* motivo) {
  // The tens set the growth and the last digit picks the row. Level 27 has t 2 and d 7, so e is
  // 1.4: the field is 35 by 25.2, and growth kind 2 doubles the 30 s to 60.
  int t = n / 10;
  int d = n - 10 * t;
  // A negative number can give a digit below 0, as -3 does. This exit leaves motivo empty, which
  // tells PonerParametros to carry on with the stored data instead of giving up.
  if (d < 0 || d > 9) return false;
  float e = static_cast<float>(t) * 0.2f + 1.0f;
  float g = static_cast<float>(t) * 0.3f + 1.0f;
  // One row per last digit: the river's position, whether there is an enemy, then sizes and
  // limits. Width and depth grow with e in every row; crece picks the growth of the time limit
  // alone.
  struct Fila {
    bool borde, ar, ab, de, iz, en;
    float w0, d0;
    int margen;
    float tiempo;
    int crece;  // 0: e, 1: g, 2: 1 + t/2
    float objetivo;
  };
  static const Fila filas[10] = {
      {true, true, false, false, false, false, 12.0f, 15.0f, 0, 20.0f, 0, 40.0f},
      {true, false, true, false, false, false, 12.0f, 15.0f, 0, 25.0f, 0, 40.0f},
      {true, false, false, true, false, false, 15.0f, 12.0f, 0, 20.0f, 0, 40.0f},
      {true, false, false, false, true, false, 15.0f, 12.0f, 0, 25.0f, 0, 40.0f},
      {true, true, false, false, false, true, 15.0f, 18.0f, 1, 30.0f, 0, 40.0f},
      {true, false, true, false, false, false, 15.0f, 18.0f, 0, 90.0f, 1, 70.0f},
      {false, true, false, false, false, false, 15.0f, 18.0f, 0, 30.0f, 1, 40.0f},
      {false, false, false, false, false, false, 25.0f, 18.0f, 0, 30.0f, 2, 40.0f},
      {false, true, false, false, false, false, 15.0f, 20.0f, 0, 90.0f, 1, 70.0f},
      {true, false, true, false, false, true, 18.0f, 20.0f, 1, 30.0f, 1, 40.0f},
  };
  const Fila& f = filas[d];
  float factor = f.crece == 0 ? e : (f.crece == 1 ? g : 1.0f + static_cast<float>(t) * 0.5f);
  // The time is worked out before any member is written, so a row that fails leaves the generator
  // as it was. Fractions of a second are dropped.
  std::optional<int> segundos = entero(f.tiempo * factor);
  if (!segundos) {
    if (motivo) {
      *motivo = "its time limit of " + textoNumero(f.tiempo * factor) + " s is past any whole number of seconds";
    }
    return false;
  }
  rioBorde = f.borde;
  arriba = f.ar;
  abajo = f.ab;
  derecha = f.de;
  izquierda = f.iz;
  enemigo = f.en;
  tamano = Vec2(f.w0 * e, f.d0 * e);
  margenObj = f.margen;
  tiempo = *segundos;
  objetivo = f.objetivo;
  objeto = d;
  // Other digits keep the enlargement that came with the stored data.
  if (d == 6) aumentoTamano = 1.5f;
  return true;
}

// Turns the level number into all the settings the builders read. False means that the level must
// not be built and that the reason is already in the log.
bool CreadorEscenario::PonerParametros() {
  std::optional<int> num = salva ? SalvaPartida::LeerNumero(salva->nombre) : std::nullopt;
  if (!num) {
    rp::log("CreadorEscenario: level name \"" + (salva ? salva->nombre : std::string()) +
            "\" is not a decimal integer; level not built");
    return false;
  }
  int n = *num;
  int t = n / 10;
  int d = n - 10 * t;
  // Defaults for a number that no row covers. The row replaces the goal and the time when it
  // applies, while the two gems stay except on level 0.
  gemas = 2;
  objetivo = 40.0f;
  objeto = d;
  tiempo = 60;
  std::string motivo;
  // Only a failure that carries a reason stops the level; see the two false returns of
  // PonerFilaDigito.
  if (!PonerFilaDigito(n, &motivo) && !motivo.empty()) {
    rp::log("CreadorEscenario: level " + std::to_string(n) + ": " + motivo + "; level not built");
    return false;
  }
  // Before the draws below, whose number grows with n: a field too large to build stops here.
  if (static_cast<double>(tamano.x) * static_cast<double>(tamano.y) > static_cast<double>(celdasMax)) {
    rp::log("CreadorEscenario: level " + std::to_string(n) + ": a field of " + std::to_string(tamano.x) + " x " +
            std::to_string(tamano.y) + " is too large; level not built");
    return false;
  }

  // Block sides for the levels from 30 to 49: one 7 for every three in the digit, then a last
  // block of 4 to 6. Digit 0 gives {4}, digit 3 gives {7, 4} and digit 8 gives {7, 7, 6}.
  std::vector<int> patron;
  // A negative digit must not reach assign, where the cast would turn it into a huge count.
  if (d >= 0) {
    patron.assign(static_cast<size_t>(d / 3), 7);
    patron.push_back(d % 3 + 4);
  }
  // Stored lists are dropped, so a generated level holds only the obstacles chosen below.
  rocas.clear();
  fuego.clear();
  agujero.clear();
  switch (t) {
    case 0: powerUps = 0; break;
    case 1: powerUps = 1; break;
    case 2:
      powerUps = 2;
      // Level 20 gets one rock and level 29 gets ten. The value drawn is a template index, which
      // colocarContenido also turns into the rock's size.
      for (int i = 0; i < d + 1; ++i) rocas.push_back(rp::Random::range(0, static_cast<int>(rocasPre.size())));
      break;
    case 3:
      powerUps = 2;
      fuego = patron;
      break;
    case 4:
      powerUps = 2;
      agujero = patron;
      break;
    // From level 50 on the obstacles are mixed and number n - 45: 5 on level 50, 18 on level 63.
    default: {
      powerUps = 2;
      std::vector<int> lista;
      for (int i = 0; i < n - 45; ++i) lista.push_back(rp::Random::range(0, 3));
      // The kinds are all drawn first, then the details in three passes: rocks, holes, fires. A
      // list of 2, 0, 1, 0 thus draws two rock templates, one hole side and one fire side, in that
      // order. Sides run from 4 to 7.
      for (int k : lista)
        if (k == 0) rocas.push_back(rp::Random::range(0, 3));
      for (int k : lista)
        if (k == 1) agujero.push_back(rp::Random::range(4, 8));
      for (int k : lista)
        if (k == 2) fuego.push_back(rp::Random::range(4, 8));
      break;
    }
  }
  // The first level has no gems, whatever was set above.
  if (n == 0) gemas = 0;
  return true;
}

// ---------------------------------------------------------------- grid checks

namespace {

// The grid as the builders will make it, worked out without building anything. Its rounding and
// its choice of axis must stay in step with construirRioBorde and construirRioMedio, or
// MedidasValidas would approve a different grid.
struct Trazado {
  int R = 0, C = 0;             // counts before a middle river takes its line
  int filas = 0, columnas = 0;  // lines of the grid itself
};

// Nothing when a count is past int's range.
std::optional<Trazado> trazado(const CreadorEscenario& g) {
  float W = g.tamano.x, D = g.tamano.y, w = g.tamanoAgua.x;
  Trazado t;
  // The flag arriba changes its sense with the kind of river. At the border it puts the water on
  // the high z edge, where it runs along x; in the middle it makes the river run along z.
  bool aLoLargoZ = g.rioBorde ? !(g.arriba || g.abajo) : g.arriba;
  // A river along z cuts the width, one along x the depth.
  std::optional<int> R = entero(std::nearbyint(aLoLargoZ ? D : D - w));
  std::optional<int> C = entero(std::nearbyint(aLoLargoZ ? W - w : W));
  // One more line each way is counted for the spacing.
  if (!R || !C || *R == INT_MAX || *C == INT_MAX) return std::nullopt;
  t.R = *R;
  t.C = *C;
  t.filas = t.R;
  t.columnas = t.C;
  // A middle river takes one line of the grid. On a field of 15 by 18 with water 4 wide and arriba
  // set, R is 18 and C is 11, which leaves 10 columns.
  if (!g.rioBorde) {
    if (g.arriba)
      t.columnas = t.C - 1;
    else
      t.filas = t.R - 1;
  }
  return t;
}

}  // namespace

// Checks every size the builders divide by or draw from, and changes nothing. Either output may be
// null; they are written only when the answer is false.
bool CreadorEscenario::MedidasValidas(std::string* campo, std::string* motivo) const {
  auto falla = [&](const char* c, const std::string& m) {
    if (campo) *campo = c;
    if (motivo) *motivo = m;
    return false;
  };
  // The finiteness test refuses infinity, which would pass a plain comparison with 0.
  auto positivo = [](float v) { return std::isfinite(v) && v > 0.0f; };
  if (!positivo(tamano.x) || !positivo(tamano.y)) return falla("tamano", "the field size is not positive");
  if (!positivo(tamanoAgua.x) || !positivo(tamanoAgua.y)) return falla("tamanoAgua", "must be above 0");
  if (!positivo(escalaAgua.x) || !positivo(escalaAgua.y) || !positivo(escalaAgua.z))
    return falla("escalaAgua", "must be above 0");
  if (!positivo(alturaSuelo)) return falla("alturaSuelo", "must be above 0");
  std::optional<Trazado> cuenta = trazado(*this);
  if (!cuenta) {
    // A finite field whose count overflows can only come of a water wider than any field.
    bool campoEnorme = !entero(tamano.x) || !entero(tamano.y);
    return falla(campoEnorme ? "tamano" : "tamanoAgua",
                 "a field of " + textoNumero(tamano.x) + " x " + textoNumero(tamano.y) + " with water " +
                     textoNumero(tamanoAgua.x) + " wide has more lines of cells than can be counted");
  }
  const Trazado& t = *cuenta;
  // The builders write to cell [0][0], so at least one row and one column must remain. Across a
  // middle river that takes a count of 2, since one line is given up.
  if (t.filas < 1 || t.columnas < 1)
    return falla("tamanoAgua", "water " + textoNumero(tamanoAgua.x) + " wide leaves no cell on a field of " +
                                   textoNumero(tamano.x) + " x " + textoNumero(tamano.y));
  // The product is formed in long long because two valid int counts can overflow an int.
  // PonerParametros tests the bare area of generated levels; this one also covers sizes that were
  // stored by hand.
  if (static_cast<long long>(t.filas) * t.columnas > celdasMax)
    return falla("tamano", "a field of " + textoNumero(tamano.x) + " x " + textoNumero(tamano.y) + " is too large");
  // A border river uses neither the margin nor the bridge, so their values do not matter there.
  if (rioBorde) return true;
  if (!positivo(tamanoPuente.x) || !positivo(tamanoPuente.y)) return falla("tamanoPuente", "must be above 0");
  if (!std::isfinite(margen) || margen < 0.0f) return falla("margen", "must not be negative");
  // The same test as the river search, over every index it can draw.
  bool alto = !arriba;
  float W = tamano.x, D = tamano.y, w = tamanoAgua.x;
  // The same spacing that construirRioMedio stores in dimension, with one gap more than there are
  // lines.
  float s = alto ? (D - w) / static_cast<float>(t.R + 1) : (W - w) / static_cast<float>(t.C + 1);
  float L = alto ? D : W;
  // This count has to be the one SacarRio takes from cuadrilla, the columns when the river runs
  // along x, so that both go through the same indexes.
  int N = alto ? t.C : t.R;
  bool cabe = false;
  for (int P = 1; P <= N && !cabe; ++P) {
    float centro = s * static_cast<float>(P) + w / 2.0f;
    cabe = !(centro < margen + w / 2.0f || centro > L - margen - w / 2.0f);
  }
  if (!cabe)
    return falla("margen", textoNumero(margen) + " leaves the river no place on a field " + textoNumero(L) + " long");
  float largo = alto ? W : D;
  float bw = tamanoPuente.x;
  // These are the two ends of the range from which the bridge's centre is drawn. A river 15 long
  // with a bridge 4 wide and a margin of 3 gives 5 to 10; a river 10 long still passes, with 5 as
  // the only place.
  if (margen + bw / 2.0f > largo - bw / 2.0f - margen)
    return falla("tamanoPuente", "a bridge " + textoNumero(bw) + " wide has no place " + textoNumero(margen) +
                                     " from the ends of a river " + textoNumero(largo) + " long");
  return true;
}

// ---------------------------------------------------------------- searches

bool CreadorEscenario::libre(int fila, int columna, int lado) const {
  // A block that sticks out of the grid counts as occupied, so the searches need no bounds check
  // of their own. Row lengths are tested row by row.
  if (fila < 0 || columna < 0 || fila + lado > static_cast<int>(infoCuadrilla.size())) return false;
  for (int k = fila; k < fila + lado; ++k) {
    const auto& f = infoCuadrilla[static_cast<size_t>(k)];
    if (columna + lado > static_cast<int>(f.size())) return false;
    for (int l = columna; l < columna + lado; ++l)
      if (f[static_cast<size_t>(l)].elemento) return false;
  }
  return true;
}

// Marks without checking bounds: call it only after libre has accepted the same block.
void CreadorEscenario::reservar(int fila, int columna, int lado) {
  for (int k = fila; k < fila + lado; ++k)
    for (int l = columna; l < columna + lado; ++l)
      infoCuadrilla[static_cast<size_t>(k)][static_cast<size_t>(l)].elemento = true;
}

// Draws a free square block for a border river level and reserves it. The result holds the column
// in x and the row in y, the reverse of posUno.
std::optional<Vec2> CreadorEscenario::posElemento(int tam) {
  int R = static_cast<int>(infoCuadrilla.size());
  int C = R ? static_cast<int>(infoCuadrilla[0].size()) : 0;
  int m = margenObj;
  // Refuses a block for which one of the draws below would have an empty range. With 15 columns, a
  // margin of 1 and a side of 4, the column runs from 1 to 10, and a block at 10 ends at 13,
  // leaving column 14 clear.
  if (tam >= 1 && (C - m - tam + 1 <= m || R - m - tam + 1 <= m)) return std::nullopt;
  // The number of tries is bounded, so a crowded grid can yield nothing even though a free block
  // still exists.
  for (int i = 0; i < intentosMax; ++i) {
    int c = rp::Random::range(m, C - m - tam + 1);
    int r = rp::Random::range(m, R - m - tam + 1);
    // A size below 1 gets a position but reserves no cell.
    if (tam < 1) return Vec2(static_cast<float>(c), static_cast<float>(r));
    if (!libre(r, c, tam)) continue;
    reservar(r, c, tam);
    return Vec2(static_cast<float>(c), static_cast<float>(r));
  }
  return std::nullopt;
}

// One free cell anywhere in the grid, without regard to margenObj. The row comes back in x and the
// column in y, which unaCelda has to undo.
std::optional<Vec2> CreadorEscenario::posUno() {
  int R = static_cast<int>(infoCuadrilla.size());
  if (R == 0) return std::nullopt;
  for (int i = 0; i < intentosMax; ++i) {
    int r = rp::Random::range(0, R);
    int c = rp::Random::range(0, static_cast<int>(infoCuadrilla[static_cast<size_t>(r)].size()));
    if (!libre(r, c, 1)) continue;
    reservar(r, c, 1);
    return Vec2(static_cast<float>(r), static_cast<float>(c));
  }
  return std::nullopt;
}

// Finds a square block that lies wholly on one side of a middle river. A counts the lines the
// river divides and B those along it; vert means that it divides the rows. The result is column
// then row, as in posElemento.
std::optional<Vec2> CreadorEscenario::posElementoRioBien(int tam, int posRio, bool vert) {
  int R = static_cast<int>(infoCuadrilla.size());
  int C = R ? static_cast<int>(infoCuadrilla[0].size()) : 0;
  const int T = tam, P = posRio;
  const int A = vert ? R : C;
  const int B = vert ? C : R;
  bool cercaEstrecha = P - 1 < T;
  // No room on either side: the item still goes to the block at cell [0][0], which stays free.
  if (cercaEstrecha && (vert ? A - P < T : A - P < T + 2)) return Vec2(0.0f, 0.0f);
  // The draw along the river would have an empty range.
  if (T >= 1 && B - T + 1 <= 0) return std::nullopt;
  for (int i = 0; i < intentosMax; ++i) {
    bool lejos = true;
    int u = -1;  // a column drawn while the side was chosen, kept for the block
    if (!cercaEstrecha) {
      if (!vert) {
        if (A - P < T) {
          lejos = false;
        } else {
          int k = rp::Random::range(0, R);
          lejos = k <= P;
        }
      } else {
        int v = rp::Random::range(0, C - T + 1);
        // Here a far side too short for the block forces the near one. The column already drawn is
        // then kept in u, so it is not drawn a second time below.
        if (A - P < T) {
          lejos = false;
          u = v;
        } else {
          lejos = v <= P;
        }
      }
    }
    // The column is drawn before the row.
    int a = 0, b = 0;
    auto sacarLinea = [&] { a = lejos ? rp::Random::range(P - 1, A - T + 1) : rp::Random::range(0, P - T); };
    if (!vert) {
      sacarLinea();
      b = rp::Random::range(0, B - T + 1);
    } else {
      // While u is -1 no column has been settled yet, so one is drawn now.
      b = u >= 0 ? u : rp::Random::range(0, B - T + 1);
      sacarLinea();
    }
    int columna = vert ? b : a;
    int fila = vert ? a : b;
    if (T < 1) return Vec2(static_cast<float>(columna), static_cast<float>(fila));
    if (!libre(fila, columna, T)) continue;
    reservar(fila, columna, T);
    return Vec2(static_cast<float>(columna), static_cast<float>(fila));
  }
  return std::nullopt;
}

// Chooses the index at which a middle river starts. It reads cuadrilla and dimension, so the grid
// must have been made first; alto means that the river runs along x.
int CreadorEscenario::SacarRio(bool alto) {
  float w = tamanoAgua.x;
  // The two members are laid out differently: cuadrilla holds rows then columns, dimension the x
  // spacing then the z spacing.
  float N = alto ? cuadrilla.y : cuadrilla.x;
  float s = alto ? dimension.y : dimension.x;
  float L = alto ? tamano.y : tamano.x;
  int hasta = static_cast<int>(N + 1.0f);
  // Both banks must keep the margin from the field's ends. For a field 15 wide and 22 deep with
  // alto set, water 4 wide and a margin of 3, the spacing is 18/19 and the centre must lie between
  // 5 and 17. Index 3 gives 4.84 and fails, while 4 to 15 pass.
  auto cabe = [&](int P) {
    float centro = s * static_cast<float>(P) + w / 2.0f;
    return !(centro < margen + w / 2.0f || centro > L - margen - w / 2.0f);
  };
  for (int i = 0; i < intentosMax; ++i) {
    int P = rp::Random::range(1, hasta);
    if (cabe(P)) return P;
  }
  // The margin test is symmetric about the middle, so the index nearest the middle passes if any does.
  int mejor = 1;
  // The strict comparison below keeps the lower index when two are equally near the middle.
  // MedidasValidas has already found a fitting index, so the one chosen here keeps the margin as
  // well.
  float mejorDist = INFINITY;
  for (int P = 1; P < hasta; ++P) {
    float dist = std::fabs(s * static_cast<float>(P) + w / 2.0f - L / 2.0f);
    if (dist < mejorDist) {
      mejorDist = dist;
      mejor = P;
    }
  }
  rp::log("CreadorEscenario: no river place keeps the margin after " + std::to_string(intentosMax) +
          " tries; river put at index " + std::to_string(mejor));
  return mejor;
}

// ---------------------------------------------------------------- cell centres

Vec2 CreadorEscenario::centroCelda(int fila, int columna) const {
  // A single cell is a block of side 1.
  return centroBloque(fila, columna, 1);
}

// World x and z of a block's centre, halfway between the centres of its first and last cells. Only
// cell [0][0] stores a position; all the others follow from it and the spacing.
Vec2 CreadorEscenario::centroBloque(int fila, int columna, int lado) const {
  const Vec3 o = infoCuadrilla.empty() || infoCuadrilla[0].empty() ? Vec3(0.0f) : infoCuadrilla[0][0].posicion;
  const float dx = dimension.x, dz = dimension.y, w = tamanoAgua.x;
  // One decision moves the whole block beyond a middle river.
  bool pasaX = !rioBorde && arriba && columna > rio - 2;
  bool pasaZ = !rioBorde && !arriba && fila > rio - 2;
  auto linea = [w](float origen, float paso, int i, bool pasa) {
    return pasa ? w + (origen + paso * static_cast<float>(i + 1)) : origen + paso * static_cast<float>(i);
  };
  float x0 = linea(o.x, dx, columna, pasaX), x1 = linea(o.x, dx, columna + lado - 1, pasaX);
  float z0 = linea(o.y, dz, fila, pasaZ), z1 = linea(o.y, dz, fila + lado - 1, pasaZ);
  if (lado == 1) return Vec2(x0, z0);
  return Vec2((x0 + x1) * 0.5f, (z0 + z1) * 0.5f);
}

// ---------------------------------------------------------------- field construction

void CreadorEscenario::CrearRecursos() {
  // Makes the movable pieces at the origin; the two builders size and place them. The bridge is a
  // third copy of the floor template, and the water hangs one level higher, under the parent of
  // sueloPadre.
  rp::Engine& e = rp::Engine::get();
  const rp::Quat sinGiro = rp::identityQuat();
  suelos.assign(2, nullptr);
  for (auto& s : suelos) s = e.instantiate(*sueloPre, Vec3(0.0f), sinGiro, sueloPadre.get());
  puente = e.instantiate(*sueloPre, Vec3(0.0f), sinGiro, sueloPadre.get());
  agua = e.instantiate(*aguaPre, Vec3(0.0f), sinGiro, sueloPadre->parent());
}

// Replaces any earlier grid. Both counts must be at least 1, which MedidasValidas has ensured.
void CreadorEscenario::crearCuadricula(int filas, int columnas, float dx, float dz, float ox, float oz) {
  infoCuadrilla.assign(static_cast<size_t>(filas), std::vector<infoRaid>(static_cast<size_t>(columnas)));
  dimension = Vec2(dx, dz);
  // The second component holds a world z, not a height. Readers of posicion must treat y that way.
  infoCuadrilla[0][0].posicion = Vec3(ox, oz, 0.0f);
}

namespace {
void colocarPieza(rp::Object& o, Vec3 escala, Vec3 pos) {
  o.setLocalScale(escala);
  o.setPosition(pos);
  o.setActive(true);
}
}  // namespace

// Builds a level whose river runs along one edge, leaving a single dry field. The grid comes from
// the finished floor piece, the content needs the grid, and the final steps come last.
void CreadorEscenario::construirRioBorde() {
  const float W = tamano.x, D = tamano.y, w = tamanoAgua.x, h = tamanoAgua.y, t = alturaSuelo, c = corriente;
  const float yw = (1.3f - h * 0.5f) + (h - t);
  enum { BajoX = 0, AltoX = 1, BajoZ = 2, AltoZ = 3 };
  // The first flag set wins, in this order. The high x side is what remains, so derecha itself is
  // not read.
  int lado = arriba ? AltoZ : (abajo ? BajoZ : (izquierda ? BajoX : AltoX));
  bool ejeZ = lado == AltoZ || lado == BajoZ;  // the river lies along a z edge and runs along x

  // 1, 2.
  ladosSecos.assign(3, 0);
  // The current is class-wide. Agua::onFirstFrame writes the same field, so where such a component
  // starts later, its value replaces this one.
  Agua::corriente = ejeZ ? Vec3(c, 0.0f, 0.0f) : Vec3(0.0f, 0.0f, -c);

  // 3. The water.
  float L = ejeZ ? W : D;
  // Dividing by escalaAgua turns the wanted size into a scale for the water model. The length goes
  // on the model's own z axis, and the turn below lays it along x when the river needs that.
  agua->setLocalScale(Vec3(w / escalaAgua.x, h / escalaAgua.y, L / escalaAgua.z));
  agua->setEulerAngles(ejeZ ? Vec3(0.0f, 270.0f, 0.0f) : Vec3(0.0f));
  Vec3 posAgua;
  switch (lado) {
    case AltoZ: posAgua = Vec3(W / 2.0f, yw, D - w / 2.0f); break;
    case BajoZ: posAgua = Vec3(W / 2.0f, yw, w / 2.0f); break;
    case BajoX: posAgua = Vec3(w / 2.0f, yw, D / 2.0f); break;
    default: posAgua = Vec3(W - w / 2.0f, yw, D / 2.0f); break;
  }
  agua->setPosition(posAgua);

  // 4. Floor piece 0, the dry field.
  rp::Object& s0 = *suelos[0];
  s0.setLocalScale(ejeZ ? Vec3(W, t, D - w) : Vec3(W - w, t, D));
  switch (lado) {
    case AltoZ: s0.setPosition(Vec3(W / 2.0f, -t / 2.0f, D / 2.0f - w / 2.0f)); break;
    case BajoZ: s0.setPosition(Vec3(W / 2.0f, -t / 2.0f, D / 2.0f + w / 2.0f)); break;
    case BajoX: s0.setPosition(Vec3(W / 2.0f + w / 2.0f, -t / 2.0f, D / 2.0f)); break;
    default: s0.setPosition(Vec3(W / 2.0f - w / 2.0f, -t / 2.0f, D / 2.0f)); break;
  }

  // 5. The outer walls; the one on the water side stands over the first unit of water.
  Vec3 muro[4] = {Vec3(-0.5f, 0.5f, D / 2.0f), Vec3(W + 0.5f, 0.5f, D / 2.0f), Vec3(W / 2.0f, 0.5f, -0.5f),
                  Vec3(W / 2.0f, 0.5f, D + 0.5f)};
  switch (lado) {
    case AltoZ: muro[3] = Vec3(W / 2.0f, 0.5f, D + 0.5f - w); break;
    case BajoZ:
      // For water on the low z edge, wall 2 moves to the far end and wall 3 takes the bank. The
      // bank wall of a z-edge river is therefore number 3 in both cases, as muroAgua expects.
      muro[2] = Vec3(W / 2.0f, 0.5f, D + 0.5f);
      muro[3] = Vec3(W / 2.0f, 0.5f, w - 0.5f);
      break;
    case BajoX: muro[0] = Vec3(w - 0.5f, 0.5f, D / 2.0f); break;
    default: muro[1] = Vec3(W + 0.5f - w, 0.5f, D / 2.0f); break;
  }
  for (int i = 0; i < 4; ++i)
    colocarPieza(*bordes[static_cast<size_t>(i)], i < 2 ? Vec3(1.0f, 1.0f, D) : Vec3(W, 1.0f, 1.0f), muro[i]);
  // The outer walls keep what is pushed on the field; the one over the water is a bank wall, which
  // lets it through into the river.
  const int muroAgua = lado == BajoX ? 0 : lado == AltoX ? 1 : 3;
  // The bank takes the layer of the first river wall, so both kinds of bank treat pushed objects
  // alike.
  if (!bordesAgua.empty() && bordesAgua[0])
    bordes[static_cast<size_t>(muroAgua)]->setLayer(bordesAgua[0]->layer());

  // 6, 7. The grid, counted from the floor piece as built.
  int R = nearest(s0.localScale().z);
  int C = nearest(s0.localScale().x);
  cuadrilla = Vec2(static_cast<float>(R), static_cast<float>(C));
  // Dividing by one more than the count leaves a full gap at both ends. A width of 15 with 15
  // columns gives a spacing of 0.9375, with the first centre at 0.9375 and the last at 14.0625.
  float dx = ejeZ ? W / static_cast<float>(C + 1) : (W - w) / static_cast<float>(C + 1);
  float dz = ejeZ ? (D - w) / static_cast<float>(R + 1) : D / static_cast<float>(R + 1);
  // Water on a low edge pushes the dry field up by w, and the first cell moves with it.
  float ox = lado == BajoX ? dx + w : dx;
  float oz = lado == BajoZ ? dz + w : dz;
  crearCuadricula(R, C, dx, dz, ox, oz);

  // 8. The strip beyond the water of a z-edge river.
  rp::Object& s1 = *suelos[1];
  if (lado == AltoZ) {
    colocarPieza(s1, Vec3(W, t, 1.0f), Vec3(W / 2.0f, -t / 2.0f, D + 0.5f));
  } else if (lado == BajoZ) {
    colocarPieza(s1, Vec3(W, t, 1.0f), Vec3(W / 2.0f, 0.0f, -0.5f));
  } else {
    s1.setActive(false);
  }

  // 9.
  switch (lado) {
    // The three sides without the river, in the numbering of the enum above. They must be set
    // before colocarContenido, which hands them to the enemy.
    case AltoZ: ladosSecos = {1, 0, 2}; break;
    case BajoZ: ladosSecos = {1, 0, 3}; break;
    case BajoX: ladosSecos = {1, 2, 3}; break;
    default: ladosSecos = {0, 2, 3}; break;
  }

  // 10, 11.
  colocarContenido();
  pasosFinales();
}

// Builds a level that a river divides in two, with a bridge across. Each stage uses the one
// before: the grid gives the river its place, the river places the floor and the bridge, and the
// bridge places the bank walls.
void CreadorEscenario::construirRioMedio() {
  const float W = tamano.x, D = tamano.y, w = tamanoAgua.x, h = tamanoAgua.y, t = alturaSuelo, c = corriente;
  const float bw = tamanoPuente.x, bh = tamanoPuente.y;
  const float yw = (1.3f - h * 0.5f) + (h - t);
  const bool ejeZ = arriba;  // the river runs along z and splits the columns

  // 1. The grid, one line short of the counts.
  int R = nearest(ejeZ ? D : D - w);
  int C = nearest(ejeZ ? W - w : W);
  // The full counts are kept here for SacarRio, while the grid made below is one line shorter.
  cuadrilla = Vec2(static_cast<float>(R), static_cast<float>(C));
  float dx = ejeZ ? (W - w) / static_cast<float>(C + 1) : W / static_cast<float>(C + 1);
  float dz = ejeZ ? D / static_cast<float>(R + 1) : (D - w) / static_cast<float>(R + 1);
  crearCuadricula(ejeZ ? R : R - 1, ejeZ ? C - 1 : C, dx, dz, dx, dz);

  // 2. The current flows either way along the river.
  int r0 = rp::Random::range(0, 2);
  float sentido = r0 == 0 ? -c : c;
  Agua::corriente = ejeZ ? Vec3(0.0f, 0.0f, sentido) : Vec3(sentido, 0.0f, 0.0f);

  // 3, 4, 5. The water.
  float L = ejeZ ? D : W;
  agua->setLocalScale(Vec3(w / escalaAgua.x, h / escalaAgua.y, L / escalaAgua.z));
  agua->setEulerAngles(ejeZ ? Vec3(0.0f) : Vec3(0.0f, 90.0f, 0.0f));
  // Must follow crearCuadricula, whose spacing it reads, and come before colocarContenido, whose
  // searches use rio to stay off the water.
  rio = SacarRio(!ejeZ);
  // The near bank falls exactly on spacing times rio. On a field 15 wide with water 4 wide, dx is
  // 11/12; rio at 6 puts the near bank at 5.5, the centre at 7.5 and the far bank at 9.5.
  float centro = (ejeZ ? dx : dz) * static_cast<float>(rio) + w / 2.0f;
  agua->setPosition(ejeZ ? Vec3(centro, yw, D / 2.0f) : Vec3(W / 2.0f, yw, centro));

  // 6. Floor piece 0 beyond the river, then piece 1 before it.
  rp::Object& s0 = *suelos[0];
  rp::Object& s1 = *suelos[1];
  if (ejeZ) {
    // In that example piece 0 is 5.5 wide with its centre at 12.25, and piece 1 is 5.5 wide with
    // its centre at 2.75.
    s0.setLocalScale(Vec3(W - (centro + w / 2.0f), t, D));
    s0.setPosition(Vec3(centro + w / 2.0f + s0.localScale().x / 2.0f, -t / 2.0f, D / 2.0f));
    s0.setActive(true);
    s1.setLocalScale(Vec3(centro - w / 2.0f, t, D));
    s1.setPosition(Vec3(s1.localScale().x / 2.0f, -t / 2.0f, D / 2.0f));
    s1.setActive(true);
  } else {
    s0.setLocalScale(Vec3(W, t, D - (centro + w / 2.0f)));
    s0.setPosition(Vec3(W / 2.0f, -t / 2.0f, centro + w / 2.0f + s0.localScale().z / 2.0f));
    s0.setActive(true);
    s1.setLocalScale(Vec3(W, t, centro - w / 2.0f));
    s1.setPosition(Vec3(W / 2.0f, -t / 2.0f, s1.localScale().z / 2.0f));
    s1.setActive(true);
  }

  // 7. The bridge, a floor piece turned across the river.
  puente->setLocalScale(Vec3(bw, bh, w));
  puente->setEulerAngles(ejeZ ? Vec3(0.0f, 90.0f, 0.0f) : Vec3(0.0f));
  float largo = ejeZ ? D : W;
  // MedidasValidas has made sure that the lower bound does not exceed the upper one.
  float dondePuente = rp::Random::range(margen + bw / 2.0f, largo - bw / 2.0f - margen);
  puente->setPosition(ejeZ ? Vec3(centro, -bh / 2.0f, dondePuente) : Vec3(dondePuente, -bh / 2.0f, centro));
  puente->setActive(true);

  // 8, 9, 10, 11.
  colocarContenido();
  // The walls are measured from the bridge, so it must already be in place.
  ponerMurosRio();
  Vec3 escalaZ(1.0f, 1.0f, D), escalaX(W, 1.0f, 1.0f);
  colocarPieza(*bordes[0], escalaZ, Vec3(-0.5f, 0.5f, D / 2.0f));
  colocarPieza(*bordes[1], escalaZ, Vec3(W + 0.5f, 0.5f, D / 2.0f));
  colocarPieza(*bordes[2], escalaX, Vec3(W / 2.0f, 0.5f, -0.5f));
  colocarPieza(*bordes[3], escalaX, Vec3(W / 2.0f, 0.5f, D + 0.5f));
  pasosFinales();
}

// Fences the water so that only the bridge is open. Walls 0 and 3 cross the river on either side
// of the bridge; 1 and 2 follow the two banks on one side of it, 4 and 5 on the other.
void CreadorEscenario::ponerMurosRio() {
  const float W = tamano.x, D = tamano.y, w = tamanoAgua.x, bw = tamanoPuente.x;
  const Vec3 p = puente->position();
  const float px = p.x, pz = p.z;
  auto muro = [&](int i) -> rp::Object& { return *bordesAgua[static_cast<size_t>(i)]; };
  // Each wall: scale, then position (some read their own scale back), then activation.
  auto poner = [&](int i, Vec3 escala, auto posicion) {
    rp::Object& m = muro(i);
    m.setLocalScale(escala);
    // The position is computed only after scaling, because the long walls are centred by half
    // their own length.
    m.setPosition(posicion(m.localScale()));
    if (i != 5) m.setActive(true);
  };
  if (arriba) {
    poner(0, Vec3(w, 1.0f, 1.0f), [&](Vec3) { return Vec3(px, 0.5f, pz + 0.5f + bw / 2.0f); });
    // With a depth of 18 and a bridge 4 wide at z 8, this wall is 8 long with its centre at 14,
    // from 10 to 18. Walls 4 and 5 are 6 long and end at 6, which leaves 6 to 10 open.
    poner(1, Vec3(1.0f, 1.0f, D - pz - bw / 2.0f),
          [&](Vec3 s) { return Vec3(px - w / 2.0f + 0.5f, 0.5f, D - s.z / 2.0f); });
    poner(2, Vec3(1.0f, 1.0f, D - pz - bw / 2.0f),
          [&](Vec3 s) { return Vec3(px + w / 2.0f - 0.5f, 0.5f, D - s.z / 2.0f); });
    poner(3, Vec3(w, 1.0f, 1.0f), [&](Vec3) { return Vec3(px, 0.5f, pz - 0.5f - bw / 2.0f); });
    poner(4, Vec3(1.0f, 1.0f, pz - bw / 2.0f), [&](Vec3 s) { return Vec3(px - w / 2.0f + 0.5f, 0.5f, s.z / 2.0f); });
    poner(5, Vec3(1.0f, 1.0f, pz - bw / 2.0f), [&](Vec3 s) { return Vec3(px + w / 2.0f - 0.5f, 0.5f, s.z / 2.0f); });
  } else {
    // For a river along x the numbering starts at the other end: walls 0, 1 and 2 belong to the
    // low x side of the bridge, and 3, 4 and 5 to the high x side.
    poner(0, Vec3(1.0f, 1.0f, w), [&](Vec3) { return Vec3(px - 0.5f - bw / 2.0f, 0.5f, pz); });
    poner(1, Vec3(px - bw / 2.0f, 1.0f, 1.0f), [&](Vec3 s) { return Vec3(s.x / 2.0f, 0.5f, pz - w / 2.0f + 0.5f); });
    poner(2, Vec3(px - bw / 2.0f, 1.0f, 1.0f), [&](Vec3 s) { return Vec3(s.x / 2.0f, 0.5f, pz + w / 2.0f - 0.5f); });
    poner(3, Vec3(1.0f, 1.0f, w), [&](Vec3) { return Vec3(px + 0.5f + bw / 2.0f, 0.5f, pz); });
    poner(4, Vec3(W - px - bw / 2.0f, 1.0f, 1.0f),
          [&](Vec3 s) { return Vec3(W - s.x / 2.0f, 0.5f, pz - w / 2.0f + 0.5f); });
    poner(5, Vec3(W - px - bw / 2.0f, 1.0f, 1.0f),
          [&](Vec3 s) { return Vec3(W - s.x / 2.0f, 0.5f, pz + w / 2.0f - 0.5f); });
  }
  muro(5).setActive(true);
}

// Shared end of both builders. The removal volume lies 4 below the underside of the floor and is
// 20 larger than the field each way, so it reaches 10 past every edge.
void CreadorEscenario::pasosFinales() {
  const float W = tamano.x, D = tamano.y, t = alturaSuelo;
  eliminar->setPosition(Vec3(W / 2.0f, -4.0f - t, D / 2.0f));
  eliminar->setLocalScale(Vec3(W + 20.0f, 1.0f, D + 20.0f));
  // Falta has checked every entry of both lists, so they are dereferenced without a test.
  for (auto& b : bordes) b->setParent(bordesPadre.get(), true);
  for (auto& b : bordesAgua) b->setParent(bordesPadre.get(), true);
  // Saving comes last so that the field, its content and its walls are all in place.
  if (salva && salva->guardar) salva->Guardar();
}

void CreadorEscenario::CrearEscenario() {
  if (rioBorde)
    construirRioBorde();
  else
    construirRioMedio();
  // The enemy walks the mesh of the floor pieces as built, with the holes carved out.
  rp::Navigation::of(object().engine()).mesh();
}

// ---------------------------------------------------------------- content

void CreadorEscenario::anotar(Colocado::Tipo tipo, int fila, int columna, int lado, rp::Object* obj) {
  // Besides keeping the record, this lets the block code read the newest entry back to find its
  // centre.
  colocados.push_back(Colocado{tipo, fila, columna, lado, obj});
}

// Both searches return column then row, so callers need not know which kind of river the level
// has.
std::optional<Vec2> CreadorEscenario::bloque(int tam) {
  if (rioBorde) return posElemento(tam);
  return posElementoRioBien(tam, rio, !arriba);
}

void CreadorEscenario::colocarContenido() {
  using T = Colocado::Tipo;
  rp::Engine& e = rp::Engine::get();
  const Vec3 o = infoCuadrilla[0][0].posicion;
  const float ox = o.x, oz = o.y, dx = dimension.x, dz = dimension.y, t = alturaSuelo;
  // Blocks are square, so the smaller spacing sets their size; the larger one could make a block
  // spill over the cells reserved for it.
  const float m = dx < dz ? dx : dz;
  const rp::Quat sinGiro = rp::identityQuat();

  // 1. The enemy keeps the last cell of the first row.
  if (rioBorde && enemigo) {
    int C0 = static_cast<int>(infoCuadrilla[0].size());
    // The cell is taken before anything is drawn, so no later item can land on the enemy.
    infoCuadrilla[0][static_cast<size_t>(C0 - 1)].elemento = true;
    rp::Object* en = e.instantiate(*enemigoPre, Vec3(ox + dx * static_cast<float>(C0 - 1), 0.0f, oz), sinGiro,
                                   enemigoPadre.get());
    if (Enemigo* comp = en->getComponent<Enemigo>()) {
      // The enemy receives its floor piece and the dry sides before it is switched on.
      comp->suelo = suelos[0];
      for (int lado : ladosSecos) comp->aguas.push_back(lado);
    }
    en->setActive(true);
    anotar(T::Enemigo, 0, C0 - 1, 1, en);
  }

  // 2, 3. Power-up boxes and gems, one cell each.
  auto unaCelda = [&](T tipo, int i, rp::Object& plantilla, rp::Object* padre, float altura, rp::Quat giro) {
    std::optional<Vec2> celda;
    int fila = 0, columna = 0;
    if (rioBorde) {
      // The two searches return their pair in opposite orders, hence the different unpacking in
      // the two branches.
      celda = posElemento(1);
      if (celda) columna = static_cast<int>(celda->x), fila = static_cast<int>(celda->y);
    } else {
      celda = posUno();
      if (celda) fila = static_cast<int>(celda->x), columna = static_cast<int>(celda->y);
    }
    if (!celda) return sinSitio(tipo, i, 1);
    Vec2 p = centroCelda(fila, columna);
    anotar(tipo, fila, columna, 1, e.instantiate(plantilla, Vec3(p.x, altura, p.y), giro, padre));
  };
  for (int i = 0; i < powerUps; ++i) unaCelda(T::PowerUp, i, *powerUpPre, powerPadre.get(), alturaPower, sinGiro);
  for (int i = 0; i < gemas; ++i)
    unaCelda(T::Gema, i, *gemaPre, gemaPadre.get(), rioBorde ? 0.5f : alturaPower,
             rp::quatFromEuler(Vec3(-90.0f, 0.0f, 0.0f)));

  // 4, 5, 6. Holes, fires and rocks: square blocks, sized before they are switched on.
  auto bloqueDe = [&](T tipo, int i, int lado, rp::Object& plantilla, rp::Object* padre) -> rp::Object* {
    // A side below 1 counts as no place: the searches would return a position for it without
    // reserving any cell.
    std::optional<Vec2> b = lado >= 1 ? bloque(lado) : std::nullopt;
    if (!b) {
      sinSitio(tipo, i, lado);
      return nullptr;
    }
    int columna = static_cast<int>(b->x), fila = static_cast<int>(b->y);
    rp::Object* obj = e.instantiate(plantilla);
    obj->setParent(padre, true);
    anotar(tipo, fila, columna, lado, obj);
    return obj;
  };
  auto centro = [&](const Colocado& c, float altura) {
    Vec2 p = centroBloque(c.fila, c.columna, c.lado);
    return Vec3(p.x, altura, p.y);
  };
  for (size_t i = 0; i < agujero.size(); ++i) {
    int s = agujero[i];
    rp::Object* obj = bloqueDe(T::Agujero, static_cast<int>(i), s, *agujeroPre, agujerosPadre.get());
    if (!obj) continue;
    // Agujero::onCreate sizes its colliders from tamano and keeps the x and z it finds, so the
    // size and the position must both be set before it runs. The third component is the depth of
    // the shaft.
    if (Agujero* a = obj->getComponent<Agujero>())
      a->tamano = Vec3(m * static_cast<float>(s), m * static_cast<float>(s), t);
    // The last entry is the one bloqueDe has just added for this hole. Nothing may be recorded
    // between the two calls.
    obj->setPosition(centro(colocados.back(), 0.0f));
    obj->setActive(true);
  }
  for (size_t i = 0; i < fuego.size(); ++i) {
    int s = fuego[i];
    rp::Object* obj = bloqueDe(T::Fuego, static_cast<int>(i), s, *fuegoPre, fuegoPadre.get());
    if (!obj) continue;
    if (Fuego* f = obj->getComponent<Fuego>()) f->tamano = m * static_cast<float>(s);
    obj->setPosition(centro(colocados.back(), 0.05f));
    obj->setActive(true);
  }
  for (size_t i = 0; i < rocas.size(); ++i) {
    int k = rocas[i];
    // A stored list can hold any number, and levels from 50 on draw kinds 0 to 2 whatever
    // templates exist, so the index is checked here.
    if (k < 0 || k >= static_cast<int>(rocasPre.size()) || !rocasPre[static_cast<size_t>(k)]) {
      rp::log("CreadorEscenario: no rock template of kind " + std::to_string(k) + "; rock " + std::to_string(i) +
              " left out");
      continue;
    }
    // A rock of kind k takes a square of k + 1 cells: kind 0 one cell, kind 2 nine.
    rp::Object* obj = bloqueDe(T::Roca, static_cast<int>(i), k + 1, *rocasPre[static_cast<size_t>(k)],
                               rocasPadre.get());
    if (!obj) continue;
    // The template's own tilt about x is kept; only the heading is random.
    float x = obj->localEulerAngles().x;
    obj->setLocalEulerAngles(Vec3(x, rp::Random::range(0.0f, 360.0f), 0.0f));
    obj->setPosition(centro(colocados.back(), 0.0f));
    obj->setActive(true);
  }

  // 7. The player starts at the origin, whatever took its cell.
  infoCuadrilla[0][0].elemento = true;
  escenario->posPlayer = Vec2(ox, oz);

  // 8.
  if (rioBorde) puente->setActive(false);

  // 9. One object on every free cell, each counted into the level state.
  bool hayObjeto = objeto >= 0 && objeto < static_cast<int>(objetosPre.size()) &&
                   objeto < static_cast<int>(rotObjetos.size()) && objetosPre[static_cast<size_t>(objeto)];
  // The kind needs an entry in both lists, a template and a rotation. Without them the level
  // stands, but nothing is put on its free cells.
  if (!hayObjeto) {
    rp::log("CreadorEscenario: no object template of kind " + std::to_string(objeto) + "; no objects placed");
    return;
  }
  rp::Object& plantilla = *objetosPre[static_cast<size_t>(objeto)];
  const Vec3 giro = rotObjetos[static_cast<size_t>(objeto)];
  const float altura = rioBorde ? 0.2f : 0.0f;
  for (size_t k = 0; k < infoCuadrilla.size(); ++k)
    for (size_t l = 0; l < infoCuadrilla[k].size(); ++l) {
      if (infoCuadrilla[k][l].elemento) continue;
      Vec2 p = centroCelda(static_cast<int>(k), static_cast<int>(l));
      rp::Object* obj = e.instantiate(plantilla, Vec3(p.x, altura, p.y), sinGiro, objetosPadre.get());
      obj->setLocalEulerAngles(giro);
      // A percentage: a probabilidadGrande of 25 enlarges about one object in four. The draw is
      // made for every object, even when the chance is 0.
      float azar = rp::Random::range(0.0f, 100.0f);
      if (azar < probabilidadGrande) obj->setLocalScale(obj->localScale() * aumentoTamano);
      Escenario::inst->x2 += 1.0f;
      anotar(T::Objeto, static_cast<int>(k), static_cast<int>(l), 1, obj);
    }
}

// ---------------------------------------------------------------- data model

void CreadorEscenario::fields(rp::Fields& f) {
  f("automatico", automatico);
  f("objeto", objeto);
  f("tiempo", tiempo);
  f("powerUps", powerUps);
  f("gemas", gemas);
  f("objetivo", objetivo);
  f("probabilidadGrande", probabilidadGrande);
  f("aumentoTamano", aumentoTamano);
  f("agujero", agujero);
  f("rocas", rocas);
  f("fuego", fuego);
  f("rioBorde", rioBorde);
  f("arriba", arriba);
  f("abajo", abajo);
  f("derecha", derecha);
  f("izquierda", izquierda);
  f("enemigo", enemigo);
  f("tamano", tamano);
  f("sueloPre", sueloPre);
  f("aguaPre", aguaPre);
  f("agujeroPre", agujeroPre);
  f("fuegoPre", fuegoPre);
  f("powerUpPre", powerUpPre);
  f("gemaPre", gemaPre);
  f("enemigoPre", enemigoPre);
  f("objetosPre", objetosPre);
  f("bordes", bordes);
  f("bordesAgua", bordesAgua);
  f("rocasPre", rocasPre);
  // The rotations pass through the field list as a flat row of floats, three for each object kind.
  std::vector<float> giros;
  for (const Vec3& v : rotObjetos) giros.insert(giros.end(), {v.x, v.y, v.z});
  f("rotObjetos", giros);
  // Rebuilt from the floats, which the call may have changed. An incomplete triple at the end is
  // dropped: seven numbers give two rotations. Testing i + 2 also copes with an empty list, where
  // subtracting from the unsigned size would wrap around.
  rotObjetos.clear();
  for (size_t i = 0; i + 2 < giros.size(); i += 3) rotObjetos.emplace_back(giros[i], giros[i + 1], giros[i + 2]);
  f("escalaAgua", escalaAgua);
  f("tamanoAgua", tamanoAgua);
  f("tamanoPuente", tamanoPuente);
  f("sueloPadre", sueloPadre);
  f("objetosPadre", objetosPadre);
  f("agujerosPadre", agujerosPadre);
  f("eliminar", eliminar);
  f("rocasPadre", rocasPadre);
  f("fuegoPadre", fuegoPadre);
  f("powerPadre", powerPadre);
  f("gemaPadre", gemaPadre);
  f("enemigoPadre", enemigoPadre);
  f("bordesPadre", bordesPadre);
  f("alturaSuelo", alturaSuelo);
  f("corriente", corriente);
  f("margen", margen);
  f("alturaPower", alturaPower);
  f("margenObj", margenObj);
  f("escenario", escenario);
  f("salva", salva);
  f("cuadrilla", cuadrilla);
  f("suelos", suelos);
  f("agua", agua);
  f("puente", puente);
  f("dimension", dimension);
}

#pragma once
// The level generator: turns a level number into a field with its river, walls, hazards and objects.
#include <optional>
#include <string>
#include <vector>

#include "SCRIPTS/Escenario.h"
#include "SCRIPTS/SalvaPartida.h"
#include "platform/core/Object.h"

// One cell of the generator's grid.
struct infoRaid {
  // Only cell [0][0] uses it: the grid origin, world x in x and world z in y.
  rp::Vec3 posicion{0.0f};
  bool elemento = false;
};

class CreadorEscenario : public rp::Component {
  RP_COMPONENT(CreadorEscenario)
 public:
  // The level.
  bool automatico = false;
  int objeto = 0;
  int tiempo = 0;
  int powerUps = 0;
  int gemas = 0;
  float objetivo = 0.0f;
  float probabilidadGrande = 0.0f;
  float aumentoTamano = 0.0f;
  std::vector<int> agujero;
  std::vector<int> rocas;
  std::vector<int> fuego;
  bool rioBorde = false;
  bool arriba = false;
  bool abajo = false;
  bool derecha = false;
  bool izquierda = false;
  bool enemigo = false;
  rp::Vec2 tamano{0.0f};

  // Templates, containers and constants of the level data.
  rp::Ref<rp::Object> sueloPre;
  rp::Ref<rp::Object> aguaPre;
  rp::Ref<rp::Object> agujeroPre;
  rp::Ref<rp::Object> fuegoPre;
  rp::Ref<rp::Object> powerUpPre;
  rp::Ref<rp::Object> gemaPre;
  rp::Ref<rp::Object> enemigoPre;
  std::vector<rp::Ref<rp::Object>> objetosPre;
  std::vector<rp::Ref<rp::Object>> bordes;
  std::vector<rp::Ref<rp::Object>> bordesAgua;
  std::vector<rp::Ref<rp::Object>> rocasPre;
  std::vector<rp::Vec3> rotObjetos;
  rp::Vec3 escalaAgua{0.0f};
  rp::Vec2 tamanoAgua{0.0f};
  rp::Vec2 tamanoPuente{0.0f};
  rp::Ref<rp::Object> sueloPadre;
  rp::Ref<rp::Object> objetosPadre;
  rp::Ref<rp::Object> agujerosPadre;
  rp::Ref<rp::Object> eliminar;
  rp::Ref<rp::Object> rocasPadre;
  rp::Ref<rp::Object> fuegoPadre;
  rp::Ref<rp::Object> powerPadre;
  rp::Ref<rp::Object> gemaPadre;
  rp::Ref<rp::Object> enemigoPadre;
  rp::Ref<rp::Object> bordesPadre;
  float alturaSuelo = 0.0f;
  float corriente = 0.0f;
  float margen = 0.0f;
  float alturaPower = 0.0f;
  int margenObj = 0;
  rp::Ref<Escenario> escenario;
  rp::Ref<SalvaPartida> salva;

  // Working state of the build.
  rp::Vec2 cuadrilla{0.0f};
  std::vector<rp::Ref<rp::Object>> suelos;
  rp::Ref<rp::Object> agua;
  rp::Ref<rp::Object> puente;
  std::vector<std::vector<infoRaid>> infoCuadrilla;
  rp::Vec2 dimension{0.0f};
  // River index of a middle river; 0 on an edge river.
  int rio = 0;
  // The three field sides of floor piece 0 away from an edge river.
  std::vector<int> ladosSecos;

  // What the placement put where, in placement order (inspection and tests).
  struct Colocado {
    enum class Tipo { Enemigo, PowerUp, Gema, Agujero, Fuego, Roca, Objeto };
    Tipo tipo;
    int fila, columna, lado;  // first cell and side of its square block
    rp::Ref<rp::Object> obj;
    // "enemy", "powerup", "gem", "hole", "fire", "rock" or "object".
    static const char* nombre(Tipo t);
  };
  std::vector<Colocado> colocados;

  // Tries a search makes before it gives up on its item.
  static constexpr int intentosMax = 1000;
  // Cells a level may have: a wild level number must not ask for a field that cannot be held.
  static constexpr long long celdasMax = 250000;

  void onCreate() override;
  void onFirstFrame() override;

  // False, with a log line, when the level name is not a decimal integer.
  bool PonerParametros();
  // The rows of the level table that need no random draw: river flags, field size, margin in cells,
  // time, goal, object kind and the growth of large objects. False when n has no such row, or (with
  // the reason in `motivo`, and nothing set) when its time limit or field size is past what a number
  // of the build can hold.
  bool PonerFilaDigito(int n, std::string* motivo = nullptr);

  // Searches of the grid. Each reserves what it returns; nothing when no room was found.
  std::optional<rp::Vec2> posElemento(int tam);  // (column, row)
  std::optional<rp::Vec2> posUno();              // (row, column)
  // (column, row); (0, 0) with nothing reserved when neither side of the river is wide enough.
  std::optional<rp::Vec2> posElementoRioBien(int tam, int posRio, bool vert);
  int SacarRio(bool alto);

  // Whether the sizes as they stand make a grid of at least one cell and leave a middle river and its
  // bridge a place; if not, `campo` names the setting at fault and `motivo` says why.
  bool MedidasValidas(std::string* campo = nullptr, std::string* motivo = nullptr) const;
  // The first reference the build needs that the level data leaves empty; empty when none.
  std::string Falta() const;

  // World x and z of a cell's centre, and of a square block's centre.
  rp::Vec2 centroCelda(int fila, int columna) const;
  rp::Vec2 centroBloque(int fila, int columna, int lado) const;

  void fields(rp::Fields& f) override;

 private:
  void CrearRecursos();
  void CrearEscenario();
  void construirRioBorde();
  void construirRioMedio();
  void crearCuadricula(int filas, int columnas, float dx, float dz, float ox, float oz);
  void ponerMuros(bool rioAlLado);
  void ponerMurosRio();
  void colocarContenido();
  void pasosFinales();
  bool libre(int fila, int columna, int lado) const;
  void reservar(int fila, int columna, int lado);
  std::optional<rp::Vec2> bloque(int tam);
  void anotar(Colocado::Tipo tipo, int fila, int columna, int lado, rp::Object* obj);
};

// A number as the level's error messages print it: six significant digits at most ("%g").
std::string textoNumero(double v);

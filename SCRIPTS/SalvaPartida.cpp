// The save hook that names which level a stored template builds.
#include "SCRIPTS/SalvaPartida.h"

#include <cctype>
#include <charconv>
#include <limits>

void SalvaPartida::Guardar() {}

// Trims white space, takes the sign by hand and leaves the digits to from_chars; " -12 " gives
// -12.
std::optional<int> SalvaPartida::LeerNumero(const std::string& texto) {
  size_t a = 0, b = texto.size();
  while (a < b && std::isspace(static_cast<unsigned char>(texto[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(texto[b - 1]))) --b;
  bool negativo = false;
  if (a < b && (texto[a] == '+' || texto[a] == '-')) negativo = texto[a++] == '-';
  // from_chars accepts a minus itself, so without this digit test "+-5" would pass.
  if (a == b || !std::isdigit(static_cast<unsigned char>(texto[a]))) return std::nullopt;
  long long v = 0;
  auto [end, ec] = std::from_chars(texto.data() + a, texto.data() + b, v);
  // Stopping short of the end rejects "12a"; the error code catches numbers too long for long
  // long.
  if (ec != std::errc() || end != texto.data() + b) return std::nullopt;
  if (negativo) v = -v;
  // Checked after the sign is applied, so that -2147483648 is still accepted.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

void SalvaPartida::fields(rp::Fields& f) {
  f("ruta", ruta);
  f("guardar", guardar);
  f("nombre", nombre);
  f("escenario", escenario);
}

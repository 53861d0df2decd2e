#pragma once
// The save hook of a generated level; its `nombre` is the level number the generator builds.
#include <optional>
#include <string>

#include "platform/core/Object.h"

class SalvaPartida : public rp::Component {
  RP_COMPONENT(SalvaPartida)
 public:
  std::string ruta = "Assets/Resources/ESCENARIOS/";
  bool guardar = false;
  std::string nombre;
  rp::Ref<rp::Object> escenario;

  // Storing a built level as a template is not needed: levels are built when they are loaded.
  void Guardar();

  // A decimal integer with optional surrounding white space and a leading sign; nothing otherwise.
  static std::optional<int> LeerNumero(const std::string& texto);

  void fields(rp::Fields& f) override;
};

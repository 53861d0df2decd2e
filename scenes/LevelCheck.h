#pragma once
// The check of a stored level template "ESCENARIOS/{n}": every value is read, typed and held to the
// range in which the level it builds is finite and can be played, before anything is built from it.
#include <optional>
#include <string>

class CreadorEscenario;
class SalvaPartida;

namespace scenes {

// Checks the text of the stored level `archivo` (as "ESCENARIOS/6.json"), the level of number
// `numero` (nothing: whatever number it names). On success fills the stored settings of the
// generator and the save hook; otherwise `error` names the file and the field and says what the field
// accepts.
bool checkLevelText(const std::string& texto, const std::string& archivo, std::optional<int> numero,
                    CreadorEscenario& g, SalvaPartida& s, std::string& error);

}  // namespace scenes

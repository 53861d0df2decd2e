#pragma once
// Compiling and linking a GL program, shared by the 3D renderer and the UI batcher.
#include <initializer_list>
#include <string>

namespace rp {

// Joins each stage's source pieces in order, compiles and links them. Returns the program, or 0
// with `error` saying which stage failed and why. Needs a current GL context.
unsigned linkProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                     std::string& error);

}  // namespace rp

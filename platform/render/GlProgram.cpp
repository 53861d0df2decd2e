/*
 * Compiles a vertex and a fragment stage from lists of source strings and links them into a
 * program. A failing step writes error, deletes the GL objects made so far and returns 0; on
 * success error is left untouched.
 */
#include "platform/render/GlProgram.h"

#include <GL/glew.h>

#include <vector>

namespace rp {

namespace {

GLuint compile(GLenum kind, std::initializer_list<const char*> pieces, const char* stage, std::string& error) {
  std::vector<const char*> src(pieces);
  GLuint s = glCreateShader(kind);
  // Null lengths mean that each piece must be null-terminated. GL adds no newline between pieces.
  glShaderSource(s, static_cast<GLsizei>(src.size()), src.data(), nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
    error = std::string(stage) + " shader: " + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

unsigned linkProgram(std::initializer_list<const char*> vertex, std::initializer_list<const char*> fragment,
                     std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vertex, "vertex", error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fragment, "fragment", error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; it goes away with the program, so the link failure
  // path deletes just p.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof buf, nullptr, buf);
    error = std::string("link: ") + buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace rp

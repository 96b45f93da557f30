/*
 * Turns vertex and fragment source into a linked GL program and owns that program until it is
 * destroyed or moved from. The constructor sends both stages through Compile, which adapts the
 * version line first, and then links them. A GL context must be current whenever a program is
 * built or deleted.
 */
#include "app/desktop/shader.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace vh::desktop {
namespace {

// The shaders are written as GLSL 3.30 core; OpenGL ES 3.0 (the browser's WebGL 2) reads the same
// bodies as GLSL ES 3.00 with default precisions.
std::string ForThisContext(std::string_view source) {
#ifdef __EMSCRIPTEN__
  // Only an exact match at the very start of the source is swapped; a leading line break would
  // leave the text unchanged.
  constexpr std::string_view kDesktop = "#version 330 core";
  if (source.substr(0, kDesktop.size()) == kDesktop)
    return "#version 300 es\nprecision highp float;\nprecision highp int;" + std::string(source.substr(kDesktop.size()));
#endif
  return std::string(source);
}

GLuint Compile(GLenum kind, std::string_view body, std::string_view name) {
  GLuint s = glCreateShader(kind);
  std::string source = ForThisContext(body);
  const char* text = source.data();
  auto len = static_cast<GLint>(source.size());
  glShaderSource(s, 1, &text, &len);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
    // At least one zeroed char, so log.data() is a valid empty string when the driver reports no
    // log.
    std::vector<char> log(static_cast<std::size_t>(n > 0 ? n : 1));
    glGetShaderInfoLog(s, n, nullptr, log.data());
    glDeleteShader(s);
    throw std::runtime_error(std::string(name) + (kind == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader: " + log.data());
  }
  return s;
}

}  // namespace

Shader::Shader(std::string_view vertex, std::string_view fragment, std::string_view name) {
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  } catch (...) {
    // Nothing else owns the vertex shader yet, so it would leak if the fragment stage threw.
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Shaders still attached are only marked for deletion here; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint n = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &n);
    std::vector<char> log(static_cast<std::size_t>(n > 0 ? n : 1));
    glGetProgramInfoLog(program_, n, nullptr, log.data());
    // The destructor does not run when a constructor throws, so the program is deleted here.
    glDeleteProgram(program_);
    program_ = 0;
    throw std::runtime_error(std::string(name) + " shader link: " + log.data());
  }
}

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

Shader::Shader(Shader&& o) noexcept : program_(std::exchange(o.program_, 0)) {}

Shader& Shader::operator=(Shader&& o) noexcept {
  if (this != &o) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(o.program_, 0);
  }
  return *this;
}

}  // namespace vh::desktop

#pragma once
// A linked GLSL program and its uniform locations, looked up once.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "app/desktop/gl.h"

namespace vh::desktop {

class Shader {
 public:
  Shader() = default;
  // Compiles and links; throws std::runtime_error with the driver's log on failure.
  Shader(std::string_view vertex, std::string_view fragment, std::string_view name);
  ~Shader();
  Shader(Shader&& other) noexcept;
  Shader& operator=(Shader&& other) noexcept;
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  void Use() const { glUseProgram(program_); }
  [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  [[nodiscard]] GLuint id() const { return program_; }

 private:
  GLuint program_ = 0;
};

}  // namespace vh::desktop

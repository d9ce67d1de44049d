// A linked GLSL 330 core program with its uniform locations looked up by name.
#pragma once

#include <string>

namespace eng {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ShaderProgram(ShaderProgram&& o) noexcept;
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;

  /// Compiles and links; on failure returns false and puts the driver's log, prefixed
  /// with `name` and the stage, into `error`.
  bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
             std::string& error);

  void Use() const;
  /// Location of a uniform, or -1 when the program has none of that name.
  int Uniform(const char* name) const;
  unsigned Id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace eng

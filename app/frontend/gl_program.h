// A linked OpenGL shader program with its uniform locations looked up once.
#pragma once

#include <string>
#include <string_view>

namespace sniper::frontend {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false with the driver's message in `error`.
  bool build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::string& error);
  void use() const;
  // -1 when the program has no such (active) uniform, which OpenGL then ignores.
  int uniform(const char* name) const;
  unsigned id() const { return program_; }

 private:
  unsigned program_ = 0;
};

}  // namespace sniper::frontend

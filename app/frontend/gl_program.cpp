/*
 * Builds a shader program from two sources: each is compiled on its own, then both are linked. A
 * failing step releases the objects made so far and hands the driver's log to the caller as a
 * one-line message. The program handle is owned by the object, so an OpenGL context must be
 * current in build, in use and in the destructor.
 */
#include "app/frontend/gl_program.h"

#include <epoxy/gl.h>

#include <vector>

namespace sniper::frontend {

namespace {

std::string infoLog(unsigned object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The length counts the closing zero; with no log at all, one zero byte still makes a valid
  // empty string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string s(text.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  // Inner line breaks become spaces, so "a\nb\n" comes out as "a b".
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

unsigned compile(GLenum kind, const char* source, std::string& error) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log goes with the shader, so it is read before the delete.
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
            infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

bool GlProgram::build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
  std::string why;
  unsigned vs = compile(GL_VERTEX_SHADER, vertexSource, why);
  // Skipped when the vertex shader failed, so `why` keeps the first error.
  unsigned fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    error = "the " + std::string(name) + " program's " + why;
    return false;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // Attached shaders are only marked for deletion here; OpenGL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = "the " + std::string(name) + " program does not link: " + infoLog(program_, true);
    glDeleteProgram(program_);
    // Back to 0 so that the destructor does not delete the same program again.
    program_ = 0;
    return false;
  }
  return true;
}

void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::uniform(const char* name) const { return glGetUniformLocation(program_, name); }

}  // namespace sniper::frontend

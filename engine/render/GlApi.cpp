/*
 * Keeps the process-wide table of OpenGL function pointers: Load fills it through a
 * caller-supplied lookup, and the flag set at its end lets TakeErrors and other code tell whether
 * the pointers can be called.
 */
#include "engine/render/GlApi.h"

namespace eng::gl {
namespace {
bool gLoaded = false;
}

bool Load(ProcLoader loader, std::string& error) {
  if (!loader) {
    error = "no GL loader";
    return false;
  }
#define ENG_GL_LOAD(type, name, symbol)                              \
  name = reinterpret_cast<type>(loader(#symbol));                    \
  if (!name) {                                                       \
    error = "OpenGL entry point " #symbol " is missing";             \
    return false;                                                    \
  }
  // Rows load in list order and the first null lookup returns, so the flag below is set after a
  // complete pass.
  ENG_GL_FUNCTIONS(ENG_GL_LOAD)
#undef ENG_GL_LOAD
  gLoaded = true;
  return true;
}

bool IsLoaded() { return gLoaded; }

std::string TakeErrors() {
  std::string out;
  if (!gLoaded) return out;
  // Without a usable context glGetError can report errors endlessly, so the drain stops after 16.
  for (int guard = 0; guard < 16; ++guard) {
    GLenum e = GetError();
    if (e == GL_NO_ERROR) break;
    const char* name = "GL error";
    switch (e) {
      case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
      case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
      case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
      case GL_INVALID_FRAMEBUFFER_OPERATION: name = "GL_INVALID_FRAMEBUFFER_OPERATION"; break;
      case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
      default: break;
    }
    if (!out.empty()) out += ' ';
    out += name;
  }
  return out;
}

}  // namespace eng::gl

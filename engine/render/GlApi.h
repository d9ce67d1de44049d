// The OpenGL 3.3 core entry points, loaded at run time from EGL or SDL into one table.
#pragma once

#include <GL/glcorearb.h>

#include <string>

namespace eng::gl {

// X(type, name-in-table, GL symbol)
#define ENG_GL_FUNCTIONS(X)                                                  \
  X(PFNGLGETSTRINGPROC, GetString, glGetString)                              \
  X(PFNGLGETSTRINGIPROC, GetStringi, glGetStringi)                           \
  X(PFNGLGETERRORPROC, GetError, glGetError)                                 \
  X(PFNGLGETINTEGERVPROC, GetIntegerv, glGetIntegerv)                        \
  X(PFNGLGETFLOATVPROC, GetFloatv, glGetFloatv)                              \
  X(PFNGLENABLEPROC, Enable, glEnable)                                       \
  X(PFNGLDISABLEPROC, Disable, glDisable)                                    \
  X(PFNGLVIEWPORTPROC, Viewport, glViewport)                                 \
  X(PFNGLSCISSORPROC, Scissor, glScissor)                                    \
  X(PFNGLCLEARCOLORPROC, ClearColor, glClearColor)                           \
  X(PFNGLCLEARPROC, Clear, glClear)                                          \
  X(PFNGLDEPTHFUNCPROC, DepthFunc, glDepthFunc)                              \
  X(PFNGLDEPTHMASKPROC, DepthMask, glDepthMask)                              \
  X(PFNGLCOLORMASKPROC, ColorMask, glColorMask)                              \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate, glBlendFuncSeparate)      \
  X(PFNGLCULLFACEPROC, CullFace, glCullFace)                                 \
  X(PFNGLFRONTFACEPROC, FrontFace, glFrontFace)                              \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset, glPolygonOffset)                  \
  X(PFNGLPIXELSTOREIPROC, PixelStorei, glPixelStorei)                        \
  X(PFNGLREADPIXELSPROC, ReadPixels, glReadPixels)                           \
  X(PFNGLREADBUFFERPROC, ReadBuffer, glReadBuffer)                           \
  X(PFNGLFINISHPROC, Finish, glFinish)                                       \
  X(PFNGLFLUSHPROC, Flush, glFlush)                                          \
  X(PFNGLGENBUFFERSPROC, GenBuffers, glGenBuffers)                           \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers, glDeleteBuffers)                  \
  X(PFNGLBINDBUFFERPROC, BindBuffer, glBindBuffer)                           \
  X(PFNGLBUFFERDATAPROC, BufferData, glBufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData, glBufferSubData)                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays, glGenVertexArrays)            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays, glDeleteVertexArrays)   \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray, glBindVertexArray)            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray,               \
    glEnableVertexAttribArray)                                               \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer, glVertexAttribPointer) \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor, glVertexAttribDivisor) \
  X(PFNGLCREATESHADERPROC, CreateShader, glCreateShader)                     \
  X(PFNGLSHADERSOURCEPROC, ShaderSource, glShaderSource)                     \
  X(PFNGLCOMPILESHADERPROC, CompileShader, glCompileShader)                  \
  X(PFNGLGETSHADERIVPROC, GetShaderiv, glGetShaderiv)                        \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog, glGetShaderInfoLog)         \
  X(PFNGLDELETESHADERPROC, DeleteShader, glDeleteShader)                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram, glCreateProgram)                  \
  X(PFNGLATTACHSHADERPROC, AttachShader, glAttachShader)                     \
  X(PFNGLLINKPROGRAMPROC, LinkProgram, glLinkProgram)                        \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv, glGetProgramiv)                     \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog, glGetProgramInfoLog)      \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram, glDeleteProgram)                  \
  X(PFNGLUSEPROGRAMPROC, UseProgram, glUseProgram)                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation, glGetUniformLocation)   \
  X(PFNGLUNIFORM1IPROC, Uniform1i, glUniform1i)                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f, glUniform1f)                              \
  X(PFNGLUNIFORM2FPROC, Uniform2f, glUniform2f)                              \
  X(PFNGLUNIFORM3FPROC, Uniform3f, glUniform3f)                              \
  X(PFNGLUNIFORM4FPROC, Uniform4f, glUniform4f)                              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv, glUniformMatrix4fv)         \
  X(PFNGLGENTEXTURESPROC, GenTextures, glGenTextures)                        \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures, glDeleteTextures)               \
  X(PFNGLBINDTEXTUREPROC, BindTexture, glBindTexture)                        \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture, glActiveTexture)                  \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D, glTexImage2D)                           \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D, glTexSubImage2D)                  \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri, glTexParameteri)                  \
  X(PFNGLTEXPARAMETERFVPROC, TexParameterfv, glTexParameterfv)               \
  X(PFNGLTEXPARAMETERFPROC, TexParameterf, glTexParameterf)                  \
  X(PFNGLDRAWBUFFERPROC, DrawBuffer, glDrawBuffer)                           \
  X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap, glGenerateMipmap)               \
  X(PFNGLDRAWARRAYSPROC, DrawArrays, glDrawArrays)                           \
  X(PFNGLDRAWELEMENTSPROC, DrawElements, glDrawElements)                     \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced,                   \
    glDrawElementsInstanced)                                                 \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced, glDrawArraysInstanced) \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers, glGenFramebuffers)            \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers, glDeleteFramebuffers)   \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer, glBindFramebuffer)            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer,               \
    glFramebufferRenderbuffer)                                               \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D, glFramebufferTexture2D) \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus,                 \
    glCheckFramebufferStatus)                                                \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers, glGenRenderbuffers)         \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers, glDeleteRenderbuffers) \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer, glBindRenderbuffer)         \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage, glRenderbufferStorage) \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample, \
    glRenderbufferStorageMultisample)                                        \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer, glBlitFramebuffer)

// Turns one list row into a function pointer variable: the row for glClear becomes `inline
// PFNGLCLEARPROC Clear = nullptr;`, called as gl::Clear(...). Being inline, the variable is one
// object shared by each source file that includes this header, so a single Load() serves them all.
// It starts null, and calling it before Load() has filled it is a call through a null pointer. The
// symbol argument goes unused here; Load() turns it into the string it looks up. The table belongs
// to the process, not to a context, so loading again overwrites the pointers for everyone.
#define ENG_GL_DECLARE(type, name, symbol) inline type name = nullptr;
// Load() expands this same list, so adding a row above both declares the pointer and loads it, and
// the two cannot drift apart. Row order is also load order: when a symbol is missing, the rows
// before it are already assigned and those after it are left as they were. Each row is mandatory,
// because one null lookup makes the whole load fail; a function that some 3.3 drivers lack
// therefore does not belong in the list. The type must match the symbol exactly, since Load()
// casts the looked-up address and the compiler cannot notice a wrong signature.
ENG_GL_FUNCTIONS(ENG_GL_DECLARE)
#undef ENG_GL_DECLARE

/// Looks up a GL symbol by name (eglGetProcAddress, SDL_GL_GetProcAddress).
using ProcLoader = void* (*)(const char* name);

/// Fills the table from `loader`. Needs a current GL context on some platforms.
/// On failure names the first missing entry point in `error`.
bool Load(ProcLoader loader, std::string& error);

/// True once Load() succeeded.
bool IsLoaded();

/// Drains glGetError; returns a readable list ("GL_INVALID_ENUM ...") or "".
std::string TakeErrors();

}  // namespace eng::gl

/*
 * Gives the program an OpenGL 3.3 core context without a window, through EGL, with a framebuffer
 * object of its own as the drawing target. Creation goes from display to config, context, optional
 * pbuffer, GL function loading and finally the targets, each step needing the ones before it. With
 * multisampling on, a second, single-sample framebuffer exists just for reading pixels back.
 * Changing the size or the sample count throws the targets away and builds new ones in the same
 * context, so their contents are lost.
 */
#include "engine/render/OffscreenContext.h"

#include "engine/render/GlApi.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace eng {
namespace {

// Matches whole names in a space-separated list. A plain substring search would find
// EGL_EXT_platform_device inside a longer name that begins with it; here the character after the
// match must be a space or the end. A null list counts as empty.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  const size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  }
  return false;
}

// eglGetError reports on the latest EGL call in this thread, so call this straight after the one
// that failed.
std::string EglError(const char* what) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04X)", what, eglGetError());
  return buf;
}

void* LoadEgl(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

// Tries the display-less platforms first; each candidate is initialised before use.
EGLDisplay OpenDisplay(std::string& platform, std::string& tried) {
  // Asking without a display yields the client extensions, or null where EGL has no such query;
  // HasExtension then answers false and just the default display is tried.
  const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // Each attempt is added to the list for the error message, failed or not, so several devices
  // give "surfaceless, device, device, default". The platform name is set on success alone.
  auto tryInit = [&](EGLDisplay d, const char* name) -> bool {
    tried += std::string(tried.empty() ? "" : ", ") + name;
    if (d == EGL_NO_DISPLAY) return false;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(d, &major, &minor)) return false;
    platform = name;
    return true;
  };
  if (getPlatformDisplay && HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (tryInit(d, "surfaceless")) return d;
  }
  if (getPlatformDisplay && HasExtension(clientExt, "EGL_EXT_platform_device")) {
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    // At most eight devices are looked at, and the first that initialises is taken.
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (queryDevices && queryDevices(8, devices, &count)) {
      for (EGLint i = 0; i < count; ++i) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
        if (tryInit(d, "device")) return d;
      }
    }
  }
  EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (tryInit(d, "default")) return d;
  return EGL_NO_DISPLAY;
}

}  // namespace

// Handles are stored in the object as soon as they exist, so that each early return lets the
// destructor release exactly what was made so far.
std::unique_ptr<OffscreenContext> OffscreenContext::Create(const OffscreenParams& params,
                                                           std::string& error) {
  if (params.width <= 0 || params.height <= 0) {
    error = "offscreen target size must be positive";
    return nullptr;
  }
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  std::string tried;
  EGLDisplay display = OpenDisplay(c->platform_, tried);
  if (display == EGL_NO_DISPLAY) {
    error = "no EGL display could be initialised (tried " + tried +
            "); install Mesa's EGL (libegl-mesa0, libgl1-mesa-dri) or try "
            "EGL_PLATFORM=surfaceless LIBGL_ALWAYS_SOFTWARE=1";
    return nullptr;
  }
  c->display_ = display;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = EglError("eglBindAPI(OpenGL)");
    return nullptr;
  }
  const char* ext = eglQueryString(display, EGL_EXTENSIONS);
  // Decides whether the context can be current with no surface at all; if not, a small pbuffer is
  // made for it below.
  const bool surfaceless = HasExtension(ext, "EGL_KHR_surfaceless_context");

  // A surface type of 0 puts no demand on the config. Depth and samples are not asked for, since
  // drawing goes to the framebuffer object, which has its own.
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, surfaceless ? 0 : EGL_PBUFFER_BIT,
                                  EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                  EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                                  EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig can succeed and still find nothing, hence the count check. Going on without a
  // config needs both extensions, because a pbuffer cannot be created without one.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs == 0) {
    if (!HasExtension(ext, "EGL_KHR_no_config_context") || !surfaceless) {
      error = "no EGL config for desktop OpenGL on the " + c->platform_ + " platform";
      return nullptr;
    }
    config = nullptr;  // EGL_NO_CONFIG_KHR
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                   EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    error = EglError("eglCreateContext(OpenGL 3.3 core)");
    return nullptr;
  }
  c->context_ = context;
  EGLSurface surface = EGL_NO_SURFACE;
  if (!surfaceless) {
    // One pixel is enough: the surface only serves to make the context current and is never the
    // drawing target.
    const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, pbufferAttribs);
    if (surface == EGL_NO_SURFACE) {
      error = EglError("eglCreatePbufferSurface");
      return nullptr;
    }
    c->pbuffer_ = surface;
  }
  if (!eglMakeCurrent(display, surface, surface, context)) {
    error = EglError("eglMakeCurrent");
    return nullptr;
  }
  // The functions are loaded with the context already current, and CreateTargets needs them.
  if (!gl::Load(&LoadEgl, error)) return nullptr;
  c->width_ = params.width;
  c->height_ = params.height;
  // Zero means no multisampling, so 1 and anything below it are stored as 0.
  c->samples_ = params.samples > 1 ? params.samples : 0;
  if (!c->CreateTargets(error)) return nullptr;
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  if (context_) {
    // Another context may be current, and the deletions below must reach the objects of this one.
    // The calling thread is left with no current context afterwards.
    eglMakeCurrent(display_, pbuffer_ ? pbuffer_ : EGL_NO_SURFACE,
                   pbuffer_ ? pbuffer_ : EGL_NO_SURFACE, context_);
    // The context can exist without loaded functions or targets when creation failed halfway.
    if (fbo_ && gl::IsLoaded()) DestroyTargets();
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  if (pbuffer_) eglDestroySurface(display_, pbuffer_);
  // The display stays initialised: EGL displays are shared per process, and other
  // contexts on it may still be alive.
}

// Expects the old targets to be gone, as it overwrites their names. On failure it may leave some
// objects behind in the members; the callers or the destructor clear them with DestroyTargets. On
// success fbo_ is bound with a viewport over all of it.
bool OffscreenContext::CreateTargets(std::string& error) {
  GLint maxSize = 0;
  gl::GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  if (width_ > maxSize || height_ > maxSize) {
    error = "offscreen target " + std::to_string(width_) + "x" + std::to_string(height_) +
            " is larger than this GL allows (" + std::to_string(maxSize) + ")";
    return false;
  }
  gl::GenFramebuffers(1, &fbo_);
  gl::GenRenderbuffers(1, &color_);
  gl::GenRenderbuffers(1, &depth_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
  if (samples_)
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
  else
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
  if (samples_)
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_,
                                       height_);
  else
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "offscreen framebuffer is incomplete";
    return false;
  }
  // glReadPixels cannot read a multisampled framebuffer, so ReadPixels first resolves into this
  // one. It needs colour only.
  if (samples_) {
    gl::GenFramebuffers(1, &resolveFbo_);
    gl::GenRenderbuffers(1, &resolveColor_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                resolveColor_);
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      error = "offscreen resolve framebuffer is incomplete";
      return false;
    }
  }
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::Viewport(0, 0, width_, height_);
  std::string glErrors = gl::TakeErrors();
  if (!glErrors.empty()) {
    error = "creating the offscreen target raised " + glErrors;
    return false;
  }
  return true;
}

// GL ignores the name 0 when deleting, so this also works on half-built targets and without a
// resolve buffer. Zeroing the names makes a second call harmless.
void OffscreenContext::DestroyTargets() {
  unsigned fbos[] = {fbo_, resolveFbo_};
  unsigned rbs[] = {color_, depth_, resolveColor_};
  gl::DeleteFramebuffers(2, fbos);
  gl::DeleteRenderbuffers(3, rbs);
  fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
}

// The context comes first, since the framebuffer name means something only within it.
void OffscreenContext::Bind() {
  eglMakeCurrent(display_, pbuffer_ ? pbuffer_ : EGL_NO_SURFACE,
                 pbuffer_ ? pbuffer_ : EGL_NO_SURFACE, context_);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::Viewport(0, 0, width_, height_);
}

void OffscreenContext::ReleaseCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

// Leaves the size alone when either side is not positive. If the new targets cannot be made, the
// old size is put back and the targets are built again, but the result is still false.
bool OffscreenContext::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  Bind();
  const int oldW = width_, oldH = height_;
  DestroyTargets();
  width_ = width;
  height_ = height;
  std::string error;
  if (CreateTargets(error)) return true;
  // Keep a usable target of the old size.
  DestroyTargets();
  width_ = oldW;
  height_ = oldH;
  CreateTargets(error);
  return false;
}

// Counts are normalised before comparing, so going from 0 to 1 rebuilds nothing and returns true.
// On failure it falls back to no multisampling, not to the former count: from 4, a refused 64 ends
// at 0.
bool OffscreenContext::SetSamples(int samples) {
  samples = samples > 1 ? samples : 0;
  if (samples == samples_) return true;
  Bind();
  DestroyTargets();
  samples_ = samples;
  std::string error;
  if (CreateTargets(error)) return true;
  DestroyTargets();
  samples_ = 0;
  CreateTargets(error);
  return false;
}

void OffscreenContext::Finish() { gl::Finish(); }

// Does not make the context current itself, so call Bind first if another one may be. Rows come
// bottom-up, four bytes a pixel.
std::vector<std::uint8_t> OffscreenContext::ReadPixels() {
  std::vector<std::uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  GLuint readFbo = fbo_;
  if (samples_) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Source and destination rectangles are the same size, as GL requires when resolving samples.
    gl::BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    readFbo = resolveFbo_;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo);
  gl::ReadBuffer(GL_COLOR_ATTACHMENT0);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  // Binds both the read and the draw side back to the drawing target, so rendering can go on after
  // a read.
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return out;
}

}  // namespace eng

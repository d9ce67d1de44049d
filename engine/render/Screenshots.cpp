/*
 * Draws the loaded scenes or a prepared list into one offscreen target that is kept between
 * pictures, then reads the pixels back, waits for the drawing, or writes a PNG. The drawing calls
 * go through Ensure first: it collects the result of Prepare, builds what is missing with Make,
 * and brings settings, samples and size up to date. Collecting a scene fills a shared list that
 * the next collection overwrites. TakeScreenshot chains RenderScene and WriteScreenshot, and is
 * what the automation is given.
 */
#include "engine/render/Screenshots.h"

#include "engine/core/Screen.h"
#include "engine/core/Automation.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Pictures.h"
#include "engine/render/Png.h"
#include "engine/render/RenderList.h"
#include "engine/render/SceneCollector.h"

#include <filesystem>

#include "engine/core/Graphics.h"

namespace eng {

OffscreenFrame& OffscreenFrame::Shared() {
  static OffscreenFrame frame;
  return frame;
}

OffscreenFrame::~OffscreenFrame() { Release(); }

void OffscreenFrame::Release() {
  // The worker writes these same members through `this`, so nothing may be reset until it has
  // ended.
  if (preparing_.valid()) preparing_.wait();
  // Textures and the renderer go before their context.
  collector_.reset();
  pictures_.reset();
  renderer_.reset();
  context_.reset();
  list_.reset();
  // Make starts a new context without multisampling, so 0 makes the next Ensure ask for the
  // samples again.
  askedSamples_ = 0;
}

bool OffscreenFrame::Make(int width, int height, std::string& error) {
  std::string why;
  // Single-sampled until the device is known: the settings say whether it smooths edges
  // (as the window does, so a picture shows what a player sees).
  context_ = OffscreenContext::Create({width, height, 0}, why);
  if (!context_) {
    error = "no offscreen OpenGL context (EGL): " + why;
    return false;
  }
  renderer_ = GlRenderer::Create({}, why);
  if (!renderer_) {
    // Ensure tests only `context_` to decide whether to build, so a half-built set must not leave
    // one behind.
    context_.reset();
    error = "no renderer: " + why;
    return false;
  }
  pictures_ = std::make_unique<PictureCache>(*renderer_);
  collector_ = std::make_unique<SceneCollector>(pictures_.get());
  list_ = std::make_unique<eng::RenderList>();
  return true;
}

void OffscreenFrame::Prepare(int width, int height) {
  // A second call does nothing while a context exists or a result is still uncollected. Bad sizes
  // are dropped silently here; Ensure reports them.
  if (context_ || preparing_.valid() || width <= 0 || height <= 0 || width > 16384 || height > 16384) return;
  // The async policy starts the thread at once; a deferred task would run only when Ensure asks
  // for its result. From here until then the members belong to the worker.
  preparing_ = std::async(std::launch::async, [this, width, height] {
    std::string error;
    const bool made = Make(width, height, error);
    // A GL context can be current on only one thread at a time, so the worker must let go before
    // Ensure binds it elsewhere.
    if (context_) context_->ReleaseCurrent();  // to be made current where it draws
    // An empty string means success, so a failure without a reason still needs some text.
    return made ? std::string() : (error.empty() ? std::string("the offscreen context failed") : error);
  });
}

bool OffscreenFrame::Ensure(int width, int height, std::string& error) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "a picture of " + std::to_string(width) + "x" + std::to_string(height) + " pixels cannot be drawn";
    return false;
  }
  if (preparing_.valid()) {
    // Blocks until the worker ends, and get() leaves the future invalid, so this branch runs once
    // per Prepare.
    const std::string failed = preparing_.get();
    if (!failed.empty()) Release();  // made again below, here, to report why
  }
  ++framesDrawn_;  // the offscreen context becomes current below
  if (!context_) {
    if (!Make(width, height, error)) return false;
  }
  if (Graphics::device().empty()) Graphics::SetDevice(renderer_->DeviceName());
  // Settings, samples and size below act on the current context, so binding comes first.
  context_->Bind();
  const GraphicsSettings settings = Graphics::settings();
  if (settings != renderer_->Settings()) renderer_->ApplySettings(settings);
  if (settings.msaaSamples != askedSamples_) {
    askedSamples_ = settings.msaaSamples;  // a count the driver refuses is not asked again
    context_->SetSamples(settings.msaaSamples);
  }
  if ((context_->Width() != width || context_->Height() != height) && !context_->Resize(width, height)) {
    error = "the offscreen target cannot be made " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  return true;
}

bool OffscreenFrame::RenderList(const eng::RenderList& list, int width, int height,
                                std::vector<std::uint8_t>& rgba, std::string& error) {
  if (!Ensure(width, height, error)) return false;
  context_->Bind();
  renderer_->Render(list, width, height);
  // The pixels are stored before the error check, so `rgba` can be filled even when this returns
  // false.
  rgba = context_->ReadPixels();
  std::string glErrors = gl::TakeErrors();
  if (!glErrors.empty()) {
    error = "drawing the frame raised " + glErrors;
    return false;
  }
  return true;
}

bool OffscreenFrame::DrawList(const eng::RenderList& list, int width, int height, std::string& error) {
  if (!Ensure(width, height, error)) return false;
  renderer_->Render(list, width, height);
  // Without this wait a timing would cover only the issuing of commands, not the drawing itself.
  context_->Finish();
  std::string glErrors = gl::TakeErrors();
  if (!glErrors.empty()) {
    error = "drawing the frame raised " + glErrors;
    return false;
  }
  return true;
}

bool OffscreenFrame::DrawScene(int width, int height, std::string& error, bool ui) {
  if (!Ensure(width, height, error)) return false;
  // The collector and the list exist only once Ensure has succeeded, hence the call above although
  // DrawList makes its own.
  collector_->Collect(*list_);
  if (!ui) list_->ui.clear();
  return DrawList(*list_, width, height, error);
}

// Gives a static empty list before the first frame and after Release. A reference to the real list
// lasts until Release, and its contents until the next collection.
const eng::RenderList& OffscreenFrame::lastList() const {
  static const eng::RenderList kEmpty;
  return list_ ? *list_ : kEmpty;
}

bool OffscreenFrame::RenderScene(int width, int height, std::vector<std::uint8_t>& rgba, std::string& error) {
  if (!Ensure(width, height, error)) return false;
  collector_->Collect(*list_);
  return RenderList(*list_, width, height, rgba, error);
}

bool TakeScreenshot(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "the screenshot needs a file name";
    return false;
  }
  const int w = Screen::width(), h = Screen::height();
  std::vector<std::uint8_t> rgba;
  if (!OffscreenFrame::Shared().RenderScene(w, h, rgba, error)) {
    error = "screenshot " + path + ": " + error;
    return false;
  }
  // WriteScreenshot puts the file name into its own errors, so none is added here.
  return WriteScreenshot(path, w, h, rgba, error);
}

bool WriteScreenshot(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                     std::string& error) {
  std::error_code ec;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The error code only keeps this from throwing; a folder that could not be made shows up as
  // SavePng failing.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  std::string why;
  if (!SavePng(path, width, height, rgba, &why)) {
    error = "screenshot " + path + ": " + why;
    return false;
  }
  return true;
}

void InstallScreenshots() { Automation::SetScreenshotter(TakeScreenshot); }

}  // namespace eng

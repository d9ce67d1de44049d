#include "engine/render/DesktopFrontend.h"

#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/Graphics.h"
#include "engine/core/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/GameAudio.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Pictures.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace eng {
namespace {

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// `w` x `h` shrunk (never grown) to fit 92 % of the usable display, keeping its shape.
void FitToDisplay(const Window& window, int& w, int& h) {
  int uw = 0, uh = 0;
  window.DisplayUsableSize(uw, uh);
  if (uw <= 0 || uh <= 0) return;
  double s = std::min({1.0, 0.92 * uw / w, 0.92 * uh / h});
  w = std::max(1, static_cast<int>(std::lround(w * s)));
  h = std::max(1, static_cast<int>(std::lround(h * s)));
}

int& WindowsOpened() {
  static int n = 0;
  return n;
}

}  // namespace

int DesktopFrontend::windowsOpened() { return WindowsOpened(); }

std::unique_ptr<DesktopFrontend> DesktopFrontend::Open(const DesktopParams& params, std::string& error) {
  std::unique_ptr<DesktopFrontend> f(new DesktopFrontend());
  WindowParams wp;
  wp.title = params.title;
  wp.width = params.width;
  wp.height = params.height;
  wp.fullscreen = params.fullscreen;
  wp.vsync = params.vsync;
  wp.samples = 0;  // edge smoothing draws into a target of its own (see the header)
  wp.videoDriver = params.videoDriver;
  f->window_ = Window::Create(wp, error);
  if (!f->window_) return nullptr;
  ++WindowsOpened();
  if (params.fullscreen) f->window_->SetFullscreen(true);  // answered like a later request
  f->askedFullscreen_ = params.fullscreen;
  Screen::SetFullScreen(params.fullscreen);
  f->renderer_ = GlRenderer::Create({}, error);
  if (!f->renderer_) return nullptr;
  // The device is probed once, on the window's own context: the preset's auto choice
  // (low on a software rasteriser) follows from it before the first frame is drawn.
  Graphics::SetDevice(f->renderer_->DeviceName());
  const GraphicsSettings settings = Graphics::settings();
  f->renderer_->ApplySettings(settings);
  f->pictures_ = std::make_unique<PictureCache>(*f->renderer_);
  f->collector_ = std::make_unique<SceneCollector>(f->pictures_.get());
  AudioParams ap;
  ap.driver = params.audioDriver;
  f->audio_ = params.sound ? GameAudio::Open(ap) : GameAudio::Silent();
  // While the window is open, pictures of the game are drawn on its context: an EGL
  // context made current beside it is refused on some drivers.
  DesktopFrontend* raw = f.get();
  Automation::SetScreenshotter([raw](const std::string& path, std::string& e) { return raw->Screenshot(path, e); });
  f->landscapeW_ = std::max(params.width, params.height);
  f->landscapeH_ = std::min(params.width, params.height);
  // The window opened at the size asked for (the player's or the command line's): that
  // request is met; the settings may ask for another later.
  f->appliedAskW_ = Screen::requestedWindowWidth();
  f->appliedAskH_ = Screen::requestedWindowHeight();
  int displayW = 0, displayH = 0;
  f->window_->DisplayUsableSize(displayW, displayH);
  Screen::SetDisplaySize(displayW, displayH);
  f->UpdateGameRect();
  Debug::Log("Window " + f->SizeText() + " on " + f->window_->VideoDriver() + ", " + f->renderer_->DeviceName() +
             ", vsync " + f->window_->VsyncMode() + ", graphics " + Graphics::Name(Graphics::preset()) +
             (Graphics::preset() == GraphicsPreset::Auto ? std::string(" (") + Graphics::Name(settings.preset) + ")"
                                                          : std::string()));
  return f;
}

std::string DesktopFrontend::SizeText() const {
  // The size the window really has (the display may have refused or shrunk the asked-for
  // one), and its pixels where they differ.
  std::string text = std::to_string(window_->Width()) + "x" + std::to_string(window_->Height());
  if (window_->DrawableWidth() != window_->Width() || window_->DrawableHeight() != window_->Height())
    text += " (" + std::to_string(window_->DrawableWidth()) + "x" + std::to_string(window_->DrawableHeight()) +
            " pixels)";
  return text;
}

DesktopFrontend::~DesktopFrontend() {
  Detach();
  if (renderer_) InstallScreenshots();  // back to the offscreen pictures
  audio_.reset();
  if (window_) {
    window_->ReclaimContext();
    window_->BeginFrame();
  }  // GL objects go while their context is current
  ReleaseTarget();
  collector_.reset();
  pictures_.reset();
  renderer_.reset();
  window_.reset();
}

void DesktopFrontend::Attach(Engine& engine, bool feedInput) {
  Detach();
  engine_ = &engine;
  feedInput_ = feedInput;
  hook_ = engine.AddHook(FramePhase::Render, [this] {
    if (running_) {
      Draw();
      return;
    }
    PumpEvents();  // a script steps the frames: keep the window alive, at the frame rate
    Draw();
    Pace();
  });
}

void DesktopFrontend::Detach() {
  if (engine_ && hook_ && Engine::Exists() && &Engine::Instance() == engine_) engine_->RemoveHook(hook_);
  engine_ = nullptr;
  hook_ = 0;
}

void DesktopFrontend::UpdateGameRect() {
  const int dw = window_->DrawableWidth(), dh = window_->DrawableHeight();
  if (dw <= 0 || dh <= 0) return;
  const bool portrait = Screen::portrait();
  const bool fits = dw == dh || portrait == (dh > dw);
  if (fits) {
    gameRect_ = {0, 0, static_cast<float>(dw), static_cast<float>(dh)};
    Screen::SetResolution(dw, dh);
    return;
  }
  // The window has the other shape (fullscreen on a landscape display, or dragged so):
  // the game keeps its own shape, centred with black bars.
  const double aspect = portrait ? 9.0 / 16.0 : 16.0 / 9.0;  // width / height
  int gw = dw, gh = dh;
  if (static_cast<double>(dw) / dh > aspect)
    gw = std::max(1, static_cast<int>(std::lround(dh * aspect)));
  else
    gh = std::max(1, static_cast<int>(std::lround(dw / aspect)));
  gameRect_ = {static_cast<float>((dw - gw) / 2), static_cast<float>((dh - gh) / 2), static_cast<float>(gw),
               static_cast<float>(gh)};
  Screen::SetResolution(gw, gh);
}

void DesktopFrontend::FollowOrientation() {
  const bool want = Screen::portrait();
  if (want == portraitWindow_) return;
  portraitWindow_ = want;
  if (window_->IsFullscreen()) return;  // the display keeps its shape; the picture gets bars
  int w = 0, h = 0;
  if (want) {
    // Portrait is the landscape window turned: the asked-for size's scale is kept.
    landscapeW_ = std::max(window_->Width(), window_->Height());
    landscapeH_ = std::min(window_->Width(), window_->Height());
    w = landscapeH_;
    h = landscapeW_;
    FitToDisplay(*window_, w, h);
  } else {
    // Back to the size the landscape scenes had (the player's or the asked-for one), which
    // the display took before: fitting it again would shrink it a little on every turn.
    w = landscapeW_;
    h = landscapeH_;
  }
  window_->SetSize(w, h);
  Debug::Log("Window " + SizeText() + (want ? " (portrait)" : " (landscape)"));
}

void DesktopFrontend::FollowAskedSize() {
  const int askW = Screen::requestedWindowWidth(), askH = Screen::requestedWindowHeight();
  if (askW <= 0 || (askW == appliedAskW_ && askH == appliedAskH_)) return;
  if (window_->IsFullscreen() || window_->FullscreenPending() || Screen::fullScreen()) return;  // on leaving it
  appliedAskW_ = askW;
  appliedAskH_ = askH;
  landscapeW_ = askW;
  landscapeH_ = askH;
  int w = portraitWindow_ ? askH : askW, h = portraitWindow_ ? askW : askH;
  FitToDisplay(*window_, w, h);
  window_->SetSize(w, h);
  Debug::Log("Window " + SizeText() + " (the player's size)");
}

bool DesktopFrontend::PumpEvents() {
  if (closed_) return false;
  const WindowEvents& ev = window_->PollEvents();
  if (ev.quit) {
    closed_ = true;
    Application::Quit();
    return false;
  }
  if (ev.KeyDown("F11")) Screen::SetFullScreen(!Screen::fullScreen());
  // The game (a settings panel) may ask for fullscreen or a window, and F11 as well; once the
  // display has answered, the game's flag is what the window really is.
  if (!window_->FullscreenPending()) {
    if (Screen::fullScreen() != askedFullscreen_) {
      askedFullscreen_ = Screen::fullScreen();
      window_->SetFullscreen(askedFullscreen_);
    } else if (window_->IsFullscreen() != askedFullscreen_) {
      askedFullscreen_ = window_->IsFullscreen();
      Screen::SetFullScreen(askedFullscreen_);
    }
  }
  if (ev.KeyDown("F3")) overlay_.Toggle();
  if (ev.focusLost) {
    audio_->SetFocused(false);
    Debug::Log("Window: focus lost, every key and button released");
  }
  if (ev.focusGained) audio_->SetFocused(true);
  FollowOrientation();
  FollowAskedSize();
  UpdateGameRect();
  if (feedInput_ && engine_) input_.Feed(ev, engine_->inputFeed(), gameRect_);
  return true;
}

bool DesktopFrontend::EnsureTarget(int w, int h, int samples) {
  if (fbo_ && w == targetW_ && h == targetH_ && samples == targetSamples_) return true;
  ReleaseTarget();
  auto storage = [&](GLenum format) {
    if (samples > 1)
      gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
    else
      gl::RenderbufferStorage(GL_RENDERBUFFER, format, w, h);
  };
  gl::GenFramebuffers(1, &fbo_);
  gl::GenRenderbuffers(1, &color_);
  gl::GenRenderbuffers(1, &depth_);
  gl::BindRenderbuffer(GL_RENDERBUFFER, color_);
  storage(GL_RGBA8);
  gl::BindRenderbuffer(GL_RENDERBUFFER, depth_);
  storage(GL_DEPTH24_STENCIL8);
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  bool ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples > 1) {
    // A multisampled picture resolves into a plain one of the same format first: the
    // window's own format may differ, which a resolving copy does not allow.
    gl::GenFramebuffers(1, &resolveFbo_);
    gl::GenRenderbuffers(1, &resolveColor_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    ok = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  gl::TakeErrors();  // a refused sample count shows as an incomplete target
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    ReleaseTarget();
    return false;
  }
  targetW_ = w;
  targetH_ = h;
  targetSamples_ = samples > 1 ? samples : 0;
  return true;
}

void DesktopFrontend::ReleaseTarget() {
  if (fbo_) gl::DeleteFramebuffers(1, &fbo_);
  if (color_) gl::DeleteRenderbuffers(1, &color_);
  if (depth_) gl::DeleteRenderbuffers(1, &depth_);
  if (resolveFbo_) gl::DeleteFramebuffers(1, &resolveFbo_);
  if (resolveColor_) gl::DeleteRenderbuffers(1, &resolveColor_);
  fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
  targetW_ = targetH_ = targetSamples_ = 0;
}

void DesktopFrontend::Draw() {
  if (closed_) return;
  const double now = NowSeconds();
  if (lastFrameStart_ >= 0) overlay_.Record(now - lastFrameStart_);
  lastFrameStart_ = now;

  // A screenshot made its offscreen context current on this thread: take ours back.
  if (long shots = OffscreenFrame::Shared().framesDrawn(); shots != offscreenFrames_) {
    offscreenFrames_ = shots;
    window_->ReclaimContext();
  }
  window_->BeginFrame();
  const int dw = window_->DrawableWidth(), dh = window_->DrawableHeight();
  const int gw = static_cast<int>(gameRect_.w), gh = static_cast<int>(gameRect_.h);
  if (dw <= 0 || dh <= 0 || gw <= 0 || gh <= 0) return;  // minimised
  const GraphicsSettings settings = Graphics::settings();
  if (settings != renderer_->Settings()) renderer_->ApplySettings(settings);
  int samples = settings.msaaSamples > 1 ? settings.msaaSamples : 0;
  if (samples && samples == refusedSamples_) samples = 0;
  collector_->Collect(list_);
  overlay_.AppendTo(list_, gw, gh);
  if (gw == dw && gh == dh && !samples) {
    ReleaseTarget();
    renderer_->Render(list_, dw, dh);
  } else {
    if (!EnsureTarget(gw, gh, samples)) {
      if (samples) refusedSamples_ = samples;  // the driver has no such count: go without
      samples = 0;
    }
    if (fbo_ || EnsureTarget(gw, gh, 0)) {
      gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
      renderer_->Render(list_, gw, gh);
      gl::Disable(GL_SCISSOR_TEST);
      unsigned shown = fbo_;
      if (targetSamples_) {
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        gl::BlitFramebuffer(0, 0, gw, gh, 0, 0, gw, gh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shown = resolveFbo_;
      }
      gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      gl::Viewport(0, 0, dw, dh);
      if (gw != dw || gh != dh) {
        gl::ClearColor(0, 0, 0, 1);
        gl::Clear(GL_COLOR_BUFFER_BIT);
      }
      gl::BindFramebuffer(GL_READ_FRAMEBUFFER, shown);
      const int x = static_cast<int>(gameRect_.x), y = static_cast<int>(gameRect_.y);
      gl::BlitFramebuffer(0, 0, gw, gh, x, y, x + gw, y + gh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    }
  }
  window_->SwapBuffers();
  ++framesDrawn_;
}

int DesktopFrontend::frameRate() const {
  if (const int fps = Application::targetFrameRate(); fps > 0) return fps;
  const int display = window_->RefreshRate();
  return display > 0 ? display : 60;
}

void DesktopFrontend::Pace() {
  const double step = 1.0 / std::max(1, frameRate());
  const double now = NowSeconds();
  if (nextFrame_ < 0 || now - nextFrame_ > 0.25) {
    nextFrame_ = now + step;  // the first frame, or far behind (a long load): afresh
    return;
  }
  nextFrame_ += step;
  if (nextFrame_ > now) std::this_thread::sleep_for(std::chrono::duration<double>(nextFrame_ - now));
}

void DesktopFrontend::Run(const std::function<void()>& afterFrame) {
  if (!engine_) return;
  running_ = true;
  while (!Application::quitRequested()) {
    if (!PumpEvents()) break;
    engine_->Frame();
    if (afterFrame) afterFrame();
    Pace();
  }
  running_ = false;
}

bool DesktopFrontend::Screenshot(const std::string& path, std::string& error) {
  if (path.empty()) {
    error = "the screenshot needs a file name";
    return false;
  }
  const int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    error = "screenshot " + path + ": a picture of " + std::to_string(w) + "x" + std::to_string(h) +
            " pixels cannot be drawn";
    return false;
  }
  if (long shots = OffscreenFrame::Shared().framesDrawn(); shots != offscreenFrames_) {
    offscreenFrames_ = shots;
    window_->ReclaimContext();
  }
  window_->BeginFrame();
  const GraphicsSettings settings = Graphics::settings();
  if (settings != renderer_->Settings()) renderer_->ApplySettings(settings);
  int samples = settings.msaaSamples > 1 && settings.msaaSamples != refusedSamples_ ? settings.msaaSamples : 0;
  if (!EnsureTarget(w, h, samples) && !EnsureTarget(w, h, 0)) {
    error = "screenshot " + path + ": no target of " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
    return false;
  }
  collector_->Collect(list_);  // the game's picture, without the frame-time overlay
  gl::BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  renderer_->Render(list_, w, h);
  unsigned read = fbo_;
  if (targetSamples_) {
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    gl::BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    read = resolveFbo_;
  }
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, read);
  std::vector<std::uint8_t> rgba = GlRenderer::ReadPixels(0, 0, w, h);
  gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (std::string glErrors = gl::TakeErrors(); !glErrors.empty()) {
    error = "screenshot " + path + ": drawing the picture raised " + glErrors;
    return false;
  }
  return WriteScreenshot(path, w, h, rgba, error);
}
}  // namespace eng

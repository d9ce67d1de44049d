/*
 * Turns a RenderList into a frame in whatever framebuffer is bound: one clear of the whole target,
 * then the cameras in depth order through the scene pass, then the interface on top. Creation sets
 * up the font, the atlas, both passes and a white texel in turn and gives up at the first failure.
 * Both passes are handed the same texture store and the same frame statistics.
 */
#include "engine/render/GlRenderer.h"

#include "engine/render/GlApi.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <numeric>

namespace eng {

GlRenderer::GlRenderer() = default;

// Runs before the members are destroyed, so the context has to be current still. The handle is 0
// when creation stopped before the texture was made.
GlRenderer::~GlRenderer() {
  if (gl::IsLoaded() && whiteTexture_) gl::DeleteTextures(1, &whiteTexture_);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const RendererParams& params, std::string& error) {
  if (!gl::IsLoaded()) {
    error = "GlRenderer needs a current OpenGL context (create a Window or an OffscreenContext first)";
    return nullptr;
  }
  std::unique_ptr<GlRenderer> r(new GlRenderer());
  r->font_ = params.fontPath.empty() ? Font::LoadDefault(error) : Font::Load(params.fontPath, error);
  if (!r->font_) return nullptr;
  gl::TakeErrors();  // start from a clean error state
  r->atlas_ = std::make_unique<GlyphAtlas>(std::max(64, params.glyphAtlasSize));
  r->scene_ = std::make_unique<SceneRenderer>();
  if (!r->scene_->Init(error)) return nullptr;
  r->ui_ = std::make_unique<UiRenderer>();
  r->ui_->SetPicturesInAtlas(params.picturesInAtlas);
  if (!r->ui_->Init(error)) return nullptr;

  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl::GenTextures(1, &r->whiteTexture_);
  gl::BindTexture(GL_TEXTURE_2D, r->whiteTexture_);
  // A single opaque white texel, handed to the scene pass with each camera.
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  r->settings_.anisotropy = 1;  // what a fresh texture store filters with
  r->ApplySettings(Graphics::SettingsFor(GraphicsPreset::High, false));
  std::string glErrors = gl::TakeErrors();
  if (!glErrors.empty()) {
    error = "setting up the renderer raised " + glErrors;
    return nullptr;
  }
  return r;
}

// Anisotropy is compared with the stored settings, so those must match what the texture store
// really uses; shadow limits and detail are passed on again at each call.
void GlRenderer::ApplySettings(const GraphicsSettings& settings) {
  if (settings.anisotropy != settings_.anisotropy) textures_.SetAnisotropy(settings.anisotropy);
  switch (settings.shadows) {
    case ShadowQuality::Off: scene_->SetShadowLimit(0); break;
    case ShadowQuality::Nearest: scene_->SetShadowLimit(Graphics::kNearestShadows); break;
    // A limit of -1 stands for no limit, while 0 above turns shadows off.
    case ShadowQuality::All: scene_->SetShadowLimit(-1); break;
  }
  scene_->SetDetail(settings.detail, settings.shadowMapSize);
  settings_ = settings;
}

TextureId GlRenderer::CreateTexture(int width, int height, const std::uint8_t* rgba,
                                    const TextureParams& params) {
  return textures_.Create(width, height, rgba, params);
}

bool GlRenderer::UpdateTexture(TextureId id, int width, int height, const std::uint8_t* rgba) {
  return textures_.Update(id, width, height, rgba);
}

void GlRenderer::DestroyTexture(TextureId id) { textures_.Destroy(id); }

bool GlRenderer::HasTexture(TextureId id) const { return textures_.Has(id); }

void GlRenderer::Render(const RenderList& list, int width, int height) {
  // Reset before the size check, so a frame with an empty target reports zeros and not the
  // previous frame's numbers.
  stats_ = {};
  if (width <= 0 || height <= 0) return;
  cameraOrder_.resize(list.cameras.size());
  std::iota(cameraOrder_.begin(), cameraOrder_.end(), 0);
  // Indices are sorted, leaving the list untouched. Being stable, the sort keeps list order among
  // equal depths: depths 1, 0, 1 draw as cameras 1, 0, 2.
  std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(), [&](int a, int b) {
    return list.cameras[a].depth < list.cameras[b].depth;
  });

  // One whole-target clear; when the first camera fills the target with its own clear
  // colour, that colour is used here and the camera skips its (scissored) clear.
  Color clear = list.clearColor;
  bool firstCleared = false;
  if (!cameraOrder_.empty()) {
    const CameraDraw& first = list.cameras[cameraOrder_[0]];
    const DrawRect& v = first.viewport;
    // Viewports are fractions of the target: x 0 with w 1 covers its width, while x 0.5 with w 0.5
    // fails on v.x <= 0.
    if (first.clear == CameraClear::Color && v.x <= 0 && v.y <= 0 && v.x + v.w >= 1 &&
        v.y + v.h >= 1) {
      clear = BackgroundOf(first, list.environment);
      firstCleared = true;
    }
  }
  // glClear obeys the scissor box and the write masks, so state left by earlier drawing would
  // otherwise keep parts of the target from being cleared.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Viewport(0, 0, width, height);
  gl::DepthMask(GL_TRUE);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::ClearColor(clear.r, clear.g, clear.b, clear.a);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  for (size_t k = 0; k < cameraOrder_.size(); ++k)
    scene_->DrawCamera(list.cameras[cameraOrder_[k]], list, width, height, textures_,
                       whiteTexture_, k == 0 && firstCleared, stats_);

  ui_->Draw(list.ui, width, height, *font_, *atlas_, textures_, stats_);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int x, int y, int width, int height) {
  std::vector<std::uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  // Four bytes a pixel with no row padding: 2 x 3 pixels take 24 bytes.
  out.resize(static_cast<size_t>(width) * height * 4);
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  return out;
}

std::string GlRenderer::DeviceName() const {
  const auto* s = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
  return s ? s : "";
}

}  // namespace eng

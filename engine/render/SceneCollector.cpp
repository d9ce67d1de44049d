/*
 * Copies the engine's live state into a RenderList of plain draw records. Collect clears the list,
 * then fills in the environment and sun, the cameras with what each of them sees, and last the
 * interface items in the order they are delivered. Mesh records are built before the camera loop
 * and copied to the cameras that see them, while line and particle records are made again for each
 * camera. The set of drawn transforms is rebuilt on each camera pass and serves to count how
 * deeply one mesh is nested in others.
 */
#include "engine/render/SceneCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/media/Environment.h"
#include "engine/media/LineRenderer.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/physics/Camera.h"
#include "engine/render/Pictures.h"
#include "engine/ui/UiDrawItems.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

DrawPrimitive ToDraw(PrimitiveMesh m) {
  switch (m) {
    case PrimitiveMesh::Cube: return DrawPrimitive::Cube;
    case PrimitiveMesh::Sphere: return DrawPrimitive::Sphere;
    case PrimitiveMesh::Cylinder: return DrawPrimitive::Cylinder;
    case PrimitiveMesh::Capsule: return DrawPrimitive::Capsule;
    case PrimitiveMesh::Plane: return DrawPrimitive::Plane;
    case PrimitiveMesh::Quad: return DrawPrimitive::Quad;
  }
  // Reached when the value matches no case, so an unexpected shape is still drawn as something.
  return DrawPrimitive::Cube;
}

bool Sees(const Camera& cam, const GameObject& go) {
  int layer = go.layer();
  // A layer outside 0 to 31 has no bit in the mask, and shifting by it would be undefined, so such
  // an object passes for every camera. Layer 5, for example, tests bit value 32.
  if (layer < 0 || layer > 31) return true;
  return (cam.cullingMask() & (1 << layer)) != 0;
}

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

void SceneCollector::Collect(RenderList& out) {
  out.Clear();
  out.clearColor = Color::Black();  // what shows where no camera draws
  CollectEnvironment(out);
  CollectCameras(out);
  CollectUi(out);
}

void SceneCollector::CollectEnvironment(RenderList& out) {
  EnvironmentDraw& e = out.environment;
  const EnvironmentLook* look = Environment::Current();
  // Reset before the early return, so without a look no field of an earlier one remains.
  e = {};
  if (!look) {
    out.light = {};
    out.ambient = RenderList{}.ambient;
    return;
  }
  e.enabled = true;
  e.skyZenith = look->skyZenith;
  e.skyHorizon = look->skyHorizon;
  e.farGround = look->farGround;
  e.ambientSky = look->ambientSky;
  e.ambientGround = look->ambientGround;
  e.groundTint = look->groundTint;
  e.clouds = look->clouds;
  e.fogStart = look->fogStart;
  // Keeps the fog range at least one unit long: a start of 100 with an end of 80 gives 101.
  e.fogEnd = std::max(look->fogEnd, look->fogStart + 1.0f);
  e.shadowStrength = look->shadowStrength;
  e.time = Time::time();
  out.light.direction = look->sunDirection();
  out.light.color = look->sunColor;
  out.light.intensity = look->sunIntensity;
}

void SceneCollector::CollectCameras(RenderList& out) {
  std::vector<Camera*> cameras = Camera::allCameras();
  if (cameras.empty()) return;

  // What every camera may see, gathered once; each camera filters by its culling mask.
  struct Mesh {
    const GameObject* object;
    MeshDraw draw;
  };
  std::vector<Mesh> meshes;
  // The area starts below zero so that even a plane scaled to nothing is taken; with no plane at
  // all the ground stays at height 0.
  float groundHeight = 0.0f, groundArea = -1.0f;
  const std::vector<MeshRenderer*> renderers = MeshRenderer::All();
  drawnTransforms_.clear();
  // The set must be complete before the next loop counts parents, since a child may come ahead of
  // its parent in the list.
  for (MeshRenderer* r : renderers) drawnTransforms_.insert(&r->transform());
  for (MeshRenderer* r : renderers) {
    MeshDraw d;
    d.primitive = ToDraw(r->mesh);
    d.kitMesh = r->modelId();
    d.model = r->worldMatrix();
    if (const Material* m = r->firstMaterial()) {
      d.color = m->color;
      d.textureOffset = m->mainTextureOffset;
      d.textureScale = m->mainTextureScale;
      d.lit = !m->unlit;
      d.surface = static_cast<DrawSurface>(m->surface());
      if (pictures_) d.texture = pictures_->Resolve(m->mainTexture);
    }
    // A model may cast whatever its primitive says; without a model, planes and quads never do.
    d.castShadow = r->castShadows && (d.kitMesh != 0 || (d.primitive != DrawPrimitive::Plane && d.primitive != DrawPrimitive::Quad));
    if (d.primitive == DrawPrimitive::Plane && d.kitMesh == 0) {
      // The widest plane is the ground the contact shadows lie on.
      Vec3 ax{d.model.at(0, 0), d.model.at(1, 0), d.model.at(2, 0)};
      Vec3 az{d.model.at(0, 2), d.model.at(1, 2), d.model.at(2, 2)};
      // Columns 0 and 2 are the plane's scaled X and Z axes, so a plane scaled 10 by 20 scores
      // 200.
      float area = ax.Magnitude() * az.Magnitude();
      if (area > groundArea) {
        groundArea = area;
        groundHeight = d.model.at(1, 3);
      }
    }
    // A mesh on a mesh (a stripe on a wall, a sign on a house) is drawn over its parent
    // where their faces meet.
    int layer = 0;
    // Counts up to three ancestors that have a mesh renderer. Ancestors without one are passed
    // over: a sign under an empty node under a house gets layer 1.
    for (Transform* t = r->transform().parent(); t && layer < 3; t = t->parent())
      if (drawnTransforms_.count(t)) ++layer;
    d.layer = static_cast<std::uint8_t>(layer);
    meshes.push_back({&r->gameObject(), d});
  }
  out.contactShadow.groundHeight = groundHeight;

  std::vector<LineRenderer*> lines = LineRenderer::All();
  std::vector<ParticleSystem*> systems = ParticleSystem::All();

  for (Camera* cam : cameras) {
    CameraDraw c;
    c.view = cam->viewMatrix();
    c.projection = cam->projectionMatrix();
    ViewportRect r = cam->rect();
    c.viewport = {r.x, r.y, r.width, r.height};
    // Rounded to a whole number, so depths 0.6 and 1.2 both become 1.
    c.depth = static_cast<int>(std::lround(cam->depth()));
    switch (cam->clearFlags()) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: c.clear = CameraClear::Color; break;
      case CameraClearFlags::Depth: c.clear = CameraClear::DepthOnly; break;
      case CameraClearFlags::Nothing: c.clear = CameraClear::Nothing; break;
    }
    c.clearColor = cam->backgroundColor();
    c.clearColor.a = 1.0f;

    for (const Mesh& m : meshes)
      if (Sees(*cam, *m.object)) c.meshes.push_back(m.draw);

    for (LineRenderer* l : lines) {
      if (!Sees(*cam, l->gameObject())) continue;
      LineDraw d;
      d.points = l->worldPositions();
      if (d.points.size() < 2) continue;
      // A line has one width and one colour here: widths 0.2 and 0.4 give 0.3, and the colour is
      // the midpoint of the two ends.
      d.width = 0.5f * (l->startWidth + l->endWidth);
      d.color = Color::Lerp(l->startColor, l->endColor, 0.5f);
      if (const Material* m = l->firstMaterial()) d.color = Mul(d.color, m->color);
      d.loop = l->loop;
      c.lines.push_back(std::move(d));
    }

    for (ParticleSystem* ps : systems) {
      if (!Sees(*cam, ps->gameObject())) continue;
      for (const Particle& p : ps->particles()) c.particles.push_back({p.position, p.size, p.color});
    }
    out.cameras.push_back(std::move(c));
  }
}

void SceneCollector::CollectUi(RenderList& out) {
  CollectUiDrawItems(uiItems_);
  for (const UiDrawItem& item : uiItems_) {
    DrawRect rect{item.rect.x, item.rect.y, item.rect.width, item.rect.height};
    if (item.kind == UiDrawKind::Text) {
      if (item.text.empty()) continue;
      UiTextDraw t;
      t.text = item.text;
      t.rect = rect;
      t.fontSize = item.fontSizePixels;
      t.color = item.color;
      // Clamped before the cast, so an out-of-range number cannot become an alignment without a
      // name.
      t.hAlign = static_cast<UiTextHAlign>(std::clamp(item.hAlign, 0, 2));
      t.vAlign = static_cast<UiTextVAlign>(std::clamp(item.vAlign, 0, 2));
      t.wrap = item.wrap;
      t.lineSpacing = item.lineSpacing;
      out.AddText(t);
      continue;
    }
    UiQuadDraw q;
    q.rect = rect;
    q.color = item.color;
    if (pictures_)
      q.texture = item.sliceBorderPixels > 0 ? pictures_->ResolveSliced(item.sprite, item.sliceBorderPixels)
                                             : pictures_->Resolve(item.sprite);
    if (q.texture && item.preserveAspect && rect.w > 0 && rect.h > 0) {
      // Fit the picture inside the rect, centred, keeping its proportions.
      float aspect = pictures_->Aspect(q.texture);
      // A rect wider than the picture keeps its height: 200 by 100 with aspect 1 gives a width of
      // 100, moved 50 to the right. Otherwise the width is kept: 100 by 200 with aspect 2 gives a
      // height of 50, moved by 75.
      if (rect.w / rect.h > aspect) {
        float w = rect.h * aspect;
        q.rect = {rect.x + (rect.w - w) * 0.5f, rect.y, w, rect.h};
      } else {
        float h = rect.w / aspect;
        q.rect = {rect.x, rect.y + (rect.h - h) * 0.5f, rect.w, h};
      }
    }
    if (q.texture && item.sliceBorderPixels > 0) {
      q.sliceBorder = item.sliceBorderPixels;
      q.sliceUv = pictures_->Slice(q.texture);
    }
    if (item.filled) {
      switch (item.fillMethod) {
        case FillMethod::Horizontal: q.fill = UiFillMethod::Horizontal; break;
        case FillMethod::Vertical: q.fill = UiFillMethod::Vertical; break;
        case FillMethod::Radial360: q.fill = UiFillMethod::Radial360; break;
      }
      q.fillAmount = item.fillAmount;
      q.fillOrigin = item.fillOrigin;
      q.fillClockwise = item.fillClockwise;
    }
    out.AddQuad(q);
  }
}

}  // namespace eng

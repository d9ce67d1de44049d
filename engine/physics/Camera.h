// A camera: what part of the world is seen and where on the screen it is drawn. View space
// looks along the camera's +Z with Y up (left-handed, as the game's axes); the matrices are
// the ones the renderer draws with, so projections and picking match the picture.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

/// Normalised rectangle of the screen (0..1 on both axes, origin bottom-left).
struct ViewportRect {
  static constexpr bool kIsRecord = true;
  float x = 0, y = 0, width = 1, height = 1;
  static void Reflect(TypeBuilder<ViewportRect>& t);
};

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
 public:
  static void Reflect(TypeBuilder<Camera>& t);
  /// The enabled camera on an object tagged "MainCamera" (the deepest one if several), or null.
  static Camera* main();
  /// Every enabled camera, in drawing order (increasing depth).
  static std::vector<Camera*> allCameras();

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool o) { orthographic_ = o; }
  /// Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);
  /// Half the vertical size of the view in world units (orthographic); refused with a logged
  /// error (false) unless above 0.
  float orthographicSize() const { return orthographicSize_; }
  bool SetOrthographicSize(float size);
  float nearClipPlane() const { return near_; }
  float farClipPlane() const { return far_; }
  /// Refused with a logged error (false) unless 0 < near < far.
  bool SetClipPlanes(float nearPlane, float farPlane);
  /// Each plane alone (as files give them, in either order): a finite distance above 0,
  /// else refused with a logged error (false).
  bool SetNearClipPlane(float nearPlane);
  bool SetFarClipPlane(float farPlane);
  ViewportRect rect() const { return rect_; }
  void SetRect(ViewportRect r);
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color c) { backgroundColor_ = c; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }

  /// The camera's rectangle on the current screen, in pixels: x, y, width, height.
  Vec4 pixelRect() const;
  float aspect() const;

  /// World to view space (the camera's frame, scale ignored).
  Mat4 viewMatrix() const;
  /// View to clip space for the current screen (GL clip space).
  Mat4 projectionMatrix() const;

  /// Pixels (origin bottom-left) and, in z, the depth in world units in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// x, y in 0..1 over the camera's rectangle; z the depth as above.
  Vec3 WorldToViewportPoint(Vec3 world) const;
  /// The point at depth `screen.z` in front of the camera under the pixel (x, y).
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  /// The ray from the near plane through the pixel (x, y).
  Ray ScreenPointToRay(Vec2 screen) const;
  Ray ViewportPointToRay(Vec2 viewport) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  bool orthographic_ = false;
  float fieldOfView_ = 60.0f;
  float orthographicSize_ = 5.0f;
  float near_ = 0.3f;
  float far_ = 1000.0f;
  ViewportRect rect_;
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color backgroundColor_{0.19f, 0.3f, 0.47f, 1.0f};
  int cullingMask_ = ~0;
};

}  // namespace eng

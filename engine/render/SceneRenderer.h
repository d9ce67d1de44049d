// Draws one camera's view: instanced lit meshes, shadows, line ribbons and particles.
#pragma once

#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureStore.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Needs a current GL context; builds shaders and the primitive meshes.
  bool Init(std::string& error);

  /// `alreadyCleared`: the target was just cleared as this camera would clear it.
  void DrawCamera(const CameraDraw& camera, const RenderList& frame, int targetWidth,
                  int targetHeight, const TextureStore& textures, unsigned whiteTexture,
                  bool alreadyCleared, RenderStats& stats);

  /// At most this many contact shadows per camera, the casters nearest to it (0: none,
  /// negative: every caster).
  void SetShadowLimit(int limit) { shadowLimit_ = limit; }
  /// Light per pixel (soft sun shadows over `shadowMapSize` texels fitted to each view of
  /// a scene with an environment, clouds, the ground's grain, moving water), or per vertex
  /// with a plain sky (detail false, or a size of 0 for no shadow map).
  void SetDetail(bool detail, int shadowMapSize) {
    detail_ = detail;
    autoShadowMapSize_ = detail ? shadowMapSize : 0;
  }

 private:
  struct Instance {
    float model[16];
    float normal[9];
    float color[4];
    float uvTransform[4];
    float lit;
    float surface;  // DrawSurface
    float layer;    // MeshDraw::layer
  };
  struct ShadowInstance {
    float center[4];  // x, ground y, z, alpha
    float axes[4];    // first axis (x, z), second axis (x, z)
  };
  struct LineVertex {
    float position[3];
    float color[4];
  };
  struct ParticleInstance {
    float positionSize[4];
    float color[4];
  };
  struct Mesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    Vec3 boundsCenter, boundsHalf;  // local box, for contact shadows
  };
  struct Batch {
    int slot;  // in meshes_
    unsigned texture;
    bool mirrored;
    int first, count;
  };

  static Instance MakeInstance(const MeshDraw& m);
  /// Uploads a mesh into a new slot of meshes_.
  int UploadMesh(const PrimitiveMesh::Vertex* vertices, size_t vertexCount, const std::uint16_t* indices,
                 size_t indexCount, Vec3 boundsCenter, Vec3 boundsHalf);
  /// The slot of meshes_ a draw uses: its primitive's, or its kit mesh's (uploaded on first use).
  int SlotOf(const MeshDraw& m);
  void PointInstanceAttributes(size_t firstInstance);
  void DrawMeshBatches(const std::vector<Batch>& batches, unsigned whiteTexture, bool detailed,
                       RenderStats& stats);
  /// Renders the casters' depth from the light; false when nothing casts.
  bool RenderShadowMap(const CameraDraw& camera, const ShadowMapDraw& sm, Vec3 lightDirection,
                       Mat4& shadowMatrix, RenderStats& stats);
  /// The sun's shadow map of a scene with an environment, fitted to what the camera sees
  /// near it.
  ShadowMapDraw FitShadowMap(const RenderList& frame, Vec3 camPos, Vec3 camForward) const;
  /// Sets the light, fog and sky uniforms every mesh program shares.
  void SetSceneUniforms(const RenderList& frame, const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                        bool detailed, const Mat4& shadowMatrix, float shadowStrength, float shadowRadius,
                        int shadowReach);
  void DrawSky(const RenderList& frame, const Mat4& viewProj, Vec3 camPos, Vec3 camForward, RenderStats& stats);
  bool EnsureShadowMap(int size);
  void DrawShadows(const CameraDraw& camera, const ContactShadowDraw& cs, const Mat4& viewProj,
                   Vec3 camPos, RenderStats& stats);
  void DrawLines(const CameraDraw& camera, const Mat4& viewProj, Vec3 camPos, Vec3 camForward,
                 bool orthographic, RenderStats& stats);
  void DrawParticles(const CameraDraw& camera, RenderStats& stats);

  enum { kTexturedBit = 1, kDetailedBit = 2, kMeshProgramCount = 4 };
  /// The uniforms of the mesh and sky programs, by name (-1: the program has none).
  struct SceneUniforms {
    int viewProj = -1, toLight = -1, lightColor = -1, ambientSky = -1, ambientGround = -1, texture = -1;
    int camPos = -1, camForward = -1, fog = -1, fogColor = -1, skyZenith = -1, skyHorizon = -1, time = -1;
    int shadowMatrix = -1, shadowMap = -1, shadowStrength = -1, shadowTexel = -1, shadowReach = -1;
    int shadowNormalOffset = -1;
    int invViewProj = -1, farGround = -1, groundY = -1, clouds = -1, groundTint = -1;
    void Find(const ShaderProgram& shader);
  };
  struct MeshProgram {
    ShaderProgram shader;
    SceneUniforms u;
  };
  MeshProgram meshPrograms_[kMeshProgramCount];  // indexed by the bits above
  MeshProgram skyProgram_;
  unsigned skyVao_ = 0;
  bool detail_ = false;
  int autoShadowMapSize_ = 0;
  ShaderProgram depthShader_, shadowShader_, lineShader_, particleShader_;
  int depthViewProj_ = -1;
  unsigned shadowMapFbo_ = 0, shadowMapTexture_ = 0;
  int shadowMapSize_ = 0;
  int shadowViewProj_ = -1, lineViewProj_ = -1, particleView_ = -1, particleProj_ = -1;

  std::vector<Mesh> meshes_;       // the primitives first, in DrawPrimitive order, then kit meshes
  std::vector<int> modelSlots_;    // by ModelLibrary id: slot in meshes_, -1 not yet uploaded
  unsigned instanceVbo_ = 0;
  unsigned cornerVbo_ = 0;
  unsigned shadowVao_ = 0, shadowVbo_ = 0;
  unsigned lineVao_ = 0, lineVbo_ = 0, lineEbo_ = 0;
  unsigned particleVao_ = 0, particleVbo_ = 0;

  // Per-frame scratch, kept to avoid reallocating.
  struct SortItem {
    std::uint64_t key;
    float depth;
    int mesh;
  };
  std::vector<SortItem> opaque_, transparent_;
  std::vector<Instance> instances_, casterInstances_;
  std::vector<int> casters_;
  std::vector<Batch> casterBatches_;
  std::vector<Batch> opaqueBatches_, transparentBatches_;
  std::vector<ShadowInstance> shadows_;
  std::vector<float> shadowDistances_;
  int shadowLimit_ = -1;
  std::vector<LineVertex> lineVertices_;
  std::vector<std::uint32_t> lineIndices_;
  std::vector<ParticleInstance> particles_;
};

}  // namespace eng

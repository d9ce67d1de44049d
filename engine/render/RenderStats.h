// Counters of what the renderer drew in the last frame (draw calls, instances, UI).
#pragma once

namespace eng {

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int meshInstances = 0;
  int triangles = 0;
  int shadowBlobs = 0;
  int shadowCasters = 0;  ///< meshes drawn into the shadow map
  int lineSegments = 0;
  int particles = 0;
  int uiQuads = 0;   ///< UI images drawn
  int glyphs = 0;    ///< text glyphs drawn
  int uiDrawCalls = 0;      ///< draw calls of the interface (part of drawCalls)
  int uiAtlasPictures = 0;  ///< interface images drawn from the interface atlas
  int missingTextures = 0;  ///< draws that named an unknown texture (drawn untextured)
};

}  // namespace eng

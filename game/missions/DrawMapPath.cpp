/*
 * Draws a navigation route as a line. Update counts frames and calls Refresh, which computes the
 * road route from the object's position, passes it to the agent and to Draw, and remembers its
 * corners. Those remembered corners are what Draw gets when the object is off the road.
 */
#include "game/missions/DrawMapPath.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/LineRenderer.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace game {

void DrawMapPath::Awake() { _instance = this; }

void DrawMapPath::Update() {
  counter += 1;
  // With waitTime 2 the route is refreshed on every third frame. The counter also runs without a
  // target, so one assigned later is usually picked up at the next update. This check also
  // protects Refresh, which uses Target untested.
  if (Target && counter > waitTime) Refresh();
}

void DrawMapPath::Refresh() {
  counter = 0;
  eng::Debug::Log("time>");
  eng::NavMeshSurface* surface = eng::NavMeshSurface::Current();
  if (!surface) return;
  const eng::NavMesh& mesh = surface->mesh();
  // Turns the area's index into a bit: index 3 gives mask 8. An unknown name gives 0, which
  // selects no area.
  RoadArea = mesh.GetAreaFromName("Road") >= 0 ? 1 << mesh.GetAreaFromName("Road") : 0;
  const eng::Vec3 from = transform().position();
  // The object counts as on the road when a road point lies within 2 units of it.
  if (mesh.SamplePosition(from, 2.0f, RoadArea)) {
    eng::Debug::Log("path>");
    eng::NavMeshPath route = mesh.CalculatePath(from, Target->position(), RoadArea);
    if (agent) agent->path = route;
    Draw(route.corners, static_cast<int>(route.corners.size()));
    // An empty route clears the line above but does not replace the remembered corners, so there
    // is still something to draw off the road.
    if (!route.corners.empty()) {
      aa = route.corners;
      totalPositions = static_cast<int>(route.corners.size());
    }
  } else {
    // Off the road: the last route found stays on screen.
    Draw(aa, totalPositions);
  }
}

void DrawMapPath::Draw(const std::vector<eng::Vec3>& corners, int count) {
  if (!line) return;
  // Guards the indexing below, since the count is stored apart from the list and both can be set
  // from outside.
  count = std::min(count, static_cast<int>(corners.size()));
  line->SetPositionCount(count);
  for (int i = 0; i < count; ++i) line->SetPosition(i, corners[i]);
}

void DrawMapPath::SetDestinationAtFirst(eng::GameObject* startTrans) {
  eng::NavMeshSurface* surface = eng::NavMeshSurface::Current();
  if (!startTrans || !Target || !surface) return;
  // Uses the mask left by the latest Refresh, which is 0 until one has run.
  eng::NavMeshPath route = surface->mesh().CalculatePath(startTrans->transform().position(), Target->position(), RoadArea);
  if (agent) agent->path = route;
  Draw(route.corners, static_cast<int>(route.corners.size()));
}

void DrawMapPath::ResetTarget() { Target = &transform(); }

void DrawMapPath::Reflect(eng::TypeBuilder<DrawMapPath>& t) {
  t.Field("Target", &DrawMapPath::Target)
      .Field("line", &DrawMapPath::line)
      .Field("agent", &DrawMapPath::agent)
      .Field("waitTime", &DrawMapPath::waitTime)
      .Field("counter", &DrawMapPath::counter)
      .Field("RoadArea", &DrawMapPath::RoadArea)
      .Field("aa", &DrawMapPath::aa)
      .Field("totalPositions", &DrawMapPath::totalPositions)
      .Method("SetDestinationAtFirst", &DrawMapPath::SetDestinationAtFirst)
      .Method("ResetTarget", &DrawMapPath::ResetTarget);
}

}  // namespace game

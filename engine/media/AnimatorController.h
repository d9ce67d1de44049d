// The data of an animator: parameters, states with clips, and transitions on triggers and
// parameter conditions. Written inline in scene files (or prefabs shared by many objects).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/media/AnimationClip.h"

namespace eng {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  static constexpr bool kIsRecord = true;
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
  static void Reflect(TypeBuilder<AnimatorParameter>& t) {
    t.Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultFloat", &AnimatorParameter::defaultFloat)
        .Field("defaultInt", &AnimatorParameter::defaultInt)
        .Field("defaultBool", &AnimatorParameter::defaultBool);
  }
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// If / IfNot test a bool or trigger; the others compare a float or int with `threshold`.
struct AnimatorCondition {
  static constexpr bool kIsRecord = true;
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
  static void Reflect(TypeBuilder<AnimatorCondition>& t) {
    t.Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorState {
  static constexpr bool kIsRecord = true;
  std::string name;
  /// Name of a clip in the controller's list; empty: the state animates nothing.
  std::string clip;
  float speed = 1;
  static void Reflect(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed);
  }
};

/// Taken when all conditions hold (and, with an exit time, once the state has played that
/// fraction of its clip). `from` empty or "Any" means from any state.
struct AnimatorTransition {
  static constexpr bool kIsRecord = true;
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  ///< normalised: 1 = the end of the clip
  /// An any-state transition may restart the state it leads to.
  bool canTransitionToSelf = true;
  static void Reflect(TypeBuilder<AnimatorTransition>& t) {
    t.Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
  }
};

struct AnimatorController {
  static constexpr bool kIsRecord = true;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// The state the animator starts in; empty: the first state.
  std::string defaultState;
  /// Read from assets/animators/<asset>.json (scene files name it); empty when written inline.
  std::string asset;
  static void Reflect(TypeBuilder<AnimatorController>& t) {
    t.Field("parameters", &AnimatorController::parameters)
        .Field("clips", &AnimatorController::clips)
        .Field("states", &AnimatorController::states)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);
  }
};

/// A controller file under assets/animators (read once per run); false + error naming the file.
bool LoadAnimatorControllerAsset(const std::string& name, AnimatorController& out, std::string& error);

/// A controller field takes the controller inline or the name of its file
/// (`"controller": "parkingjam/CarBump"`); scene files are written back the same way.
template <>
struct FieldTraits<AnimatorController> {
  static constexpr const char* name = "record";
  static void Write(const AnimatorController& v, Json& out, const WriteContext& ctx) {
    if (ctx.sceneFile && !v.asset.empty()) out = v.asset;
    else out = TypeOf<AnimatorController>().Write(&v, ctx);
  }
  static bool Read(AnimatorController& v, const Json& in, ReadContext& ctx) {
    if (in.is_string()) return LoadAnimatorControllerAsset(in.get<std::string>(), v, ctx.error);
    if (!in.is_object()) return false;
    v.asset.clear();
    return TypeOf<AnimatorController>().Read(&v, in, ctx);
  }
  static void Copy(const AnimatorController& s, AnimatorController& d, const RemapTable& remap) {
    TypeOf<AnimatorController>().Copy(&s, &d, remap);
    d.asset = s.asset;
  }
};

}  // namespace eng

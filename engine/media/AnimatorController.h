// The data of an animator: parameters, states with clips, and transitions on triggers and
// parameter conditions. Written inline in scene files (or prefabs shared by many objects).
#pragma once

#include <string>
#include <vector>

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
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// If / IfNot test a bool or trigger; the others compare a float or int with `threshold`.
struct AnimatorCondition {
  static constexpr bool kIsRecord = true;
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  static constexpr bool kIsRecord = true;
  std::string name;
  /// Name of a clip in the controller's list; empty: the state animates nothing.
  std::string clip;
  float speed = 1;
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
};

struct AnimatorController {
  static constexpr bool kIsRecord = true;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimationClip> clips;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// The state the animator starts in; empty: the first state.
  std::string defaultState;
};

}  // namespace eng

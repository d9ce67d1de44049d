// Runs an animator controller on its object: parameters set from code pick the state whose
// clip plays (a bumped car's wobble, a pedestrian walking or stopping).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/media/AnimatorController.h"

namespace eng {

class Animator final : public Component {
 public:
  static void Reflect(TypeBuilder<Animator>& t);
  AnimatorController controller;
  float speed = 1;
  /// Plays in real time, also while the time scale is 0.
  bool unscaledTime = false;

  // Parameters by name; an unknown name logs a warning and changes nothing.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  void SetInteger(const std::string& name, int value);
  void SetFloat(const std::string& name, float value);
  bool GetBool(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  /// Whether a trigger is set and not yet used by a transition.
  bool IsTriggerSet(const std::string& name) const;
  bool HasParameter(const std::string& name) const;

  /// Jumps to a state at once; false and a warning for an unknown state.
  bool Play(const std::string& state);
  const std::string& currentState() const;
  bool IsInState(const std::string& state) const { return currentState() == state; }
  /// Seconds in the current state, and as a fraction of its clip.
  float stateTime() const { return time_; }
  float normalizedTime() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  /// Takes a transition if one holds, then advances and samples the state's clip (the media
  /// module calls it after Update).
  void Advance(float scaledDelta, float unscaledDelta);

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  int ParameterIndex(const std::string& name, const char* action) const;
  bool Holds(const AnimatorCondition& c) const;
  void Enter(int state);
  const AnimationClip* ClipOf(int state) const;
  void Initialise();

  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;
};

}  // namespace eng

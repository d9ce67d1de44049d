/*
 * Runs a state machine on an object and turns it into poses. The parameter setters only store
 * values; Advance later tests the transitions against them, enters a new state if one holds, and
 * otherwise moves time_ on and samples the current state's clip. Initialise brings values_ and
 * state_ in line with the controller, and the setters, Play and Advance call it first, so they
 * also work before Awake. Controllers kept in files are parsed once and handed out as copies.
 */
#include "engine/media/Animator.h"

#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/media/MediaLists.h"

namespace eng {

bool LoadAnimatorControllerAsset(const std::string& name, AnimatorController& out, std::string& error) {
  // Only successful loads are kept, so a missing or broken file is read again, and reported again,
  // on the next request.
  static std::map<std::string, AnimatorController> loaded;
  if (auto it = loaded.find(name); it != loaded.end()) {
    out = it->second;
    return true;
  }
  std::string path = File::Join(File::Join(Application::assetsPath(), "animators"), name + ".json");
  std::string readError;
  auto text = File::ReadAllText(path, &readError);
  if (!text) {
    error = "animator controller '" + name + "': " + path + ": " + readError;
    return false;
  }
  AnimatorController c;
  try {
    Json doc = Json::parse(*text);
    ReadContext ctx;
    if (!doc.is_object() || !TypeOf<AnimatorController>().Read(&c, doc, ctx)) {
      error = path + ": " + (ctx.error.empty() ? "not an animator controller" : ctx.error);
      return false;
    }
  } catch (const std::exception& e) {
    error = path + ": not valid JSON: " + e.what();
    return false;
  }
  // The reflected fields do not include `asset`, so it is set here, before caching, and later
  // copies carry it too. Without it a scene file would be written with the whole controller inline
  // instead of its name.
  c.asset = name;
  out = loaded.emplace(name, std::move(c)).first->second;
  return true;
}

namespace {
const std::string kNoState;
}

void Animator::Initialise() {
  // Components added in code get their controller after Awake: catch up whenever the
  // controller has grown parameters or states since.
  if (values_.size() != controller.parameters.size()) {
    size_t had = values_.size();
    // Only the added entries get defaults; values already set from code survive when the
    // controller grows.
    values_.resize(controller.parameters.size());
    for (size_t i = had; i < controller.parameters.size(); ++i) {
      const AnimatorParameter& p = controller.parameters[i];
      values_[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
  }
  // A valid state is left alone, which makes repeated calls cheap and keeps them from restarting
  // the clip.
  if (state_ >= 0 && state_ < static_cast<int>(controller.states.size())) return;
  if (controller.states.empty()) {
    state_ = -1;
    return;
  }
  // Sampling relies on keys in time order, so sort before Enter takes the first pose.
  for (AnimationClip& c : controller.clips) c.SortKeys();
  int start = 0;
  if (!controller.defaultState.empty()) {
    int found = -1;
    for (size_t i = 0; i < controller.states.size(); ++i)
      if (controller.states[i].name == controller.defaultState) found = static_cast<int>(i);
    if (found < 0)
      Debug::LogWarning("Animator on '" + gameObject().name() + "': default state '" + controller.defaultState +
                        "' does not exist");
    else
      start = found;
  }
  Enter(start);
}

void Animator::Awake() { Initialise(); }

void Animator::OnEnable() {
  Initialise();
  MediaLists::animators.Add(this);
}

void Animator::OnDisable() { MediaLists::animators.Remove(this); }

// Returns -1 for an unknown name. A null `action` keeps the lookup silent, for callers where a
// missing parameter is a normal answer or that run every frame.
int Animator::ParameterIndex(const std::string& name, const char* action) const {
  for (size_t i = 0; i < controller.parameters.size(); ++i)
    if (controller.parameters[i].name == name) return static_cast<int>(i);
  if (action)
    Debug::LogWarning("Animator on '" + gameObject().name() + "': parameter '" + name + "' does not exist (" +
                      action + ")");
  return -1;
}

bool Animator::HasParameter(const std::string& name) const { return ParameterIndex(name, nullptr) >= 0; }

// The flag stays set until a taken transition that tests it clears it, or until ResetTrigger.
void Animator::SetTrigger(const std::string& name) {
  Initialise();
  if (int i = ParameterIndex(name, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  Initialise();
  if (int i = ParameterIndex(name, "ResetTrigger"); i >= 0) values_[i].b = false;
}
void Animator::SetBool(const std::string& name, bool v) {
  Initialise();
  if (int i = ParameterIndex(name, "SetBool"); i >= 0) values_[i].b = v;
}
// Both number forms are written, so a Float parameter set to 3 here compares as 3.0.
void Animator::SetInteger(const std::string& name, int v) {
  Initialise();
  if (int i = ParameterIndex(name, "SetInteger"); i >= 0) {
    values_[i].i = v;
    values_[i].f = static_cast<float>(v);
  }
}
void Animator::SetFloat(const std::string& name, float v) {
  Initialise();
  if (int i = ParameterIndex(name, "SetFloat"); i >= 0) {
    values_[i].f = v;
    // The cast drops the fraction: 2.7 is stored as 2 and -2.7 as -2 for integer reads.
    values_[i].i = static_cast<int>(v);
  }
}
// The getters are const and cannot call Initialise, so before values_ is filled they return false
// or 0, not the parameter's default.
bool Animator::GetBool(const std::string& name) const {
  int i = ParameterIndex(name, "GetBool");
  return i >= 0 && i < static_cast<int>(values_.size()) && values_[i].b;
}
int Animator::GetInteger(const std::string& name) const {
  int i = ParameterIndex(name, "GetInteger");
  return i >= 0 && i < static_cast<int>(values_.size()) ? values_[i].i : 0;
}
float Animator::GetFloat(const std::string& name) const {
  int i = ParameterIndex(name, "GetFloat");
  return i >= 0 && i < static_cast<int>(values_.size()) ? values_[i].f : 0.0f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  int i = ParameterIndex(name, nullptr);
  return i >= 0 && i < static_cast<int>(values_.size()) && values_[i].b;
}

// Null covers no state, a state without a clip and a clip name not in the list; callers treat all
// three as nothing to animate.
const AnimationClip* Animator::ClipOf(int state) const {
  if (state < 0 || state >= static_cast<int>(controller.states.size())) return nullptr;
  const std::string& name = controller.states[state].clip;
  if (name.empty()) return nullptr;
  for (const AnimationClip& c : controller.clips)
    if (c.name == name) return &c;
  return nullptr;
}

// Sampling at 0 shows the first pose at once instead of at the next Advance. Entering the current
// state again restarts it.
void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  if (const AnimationClip* c = ClipOf(state)) c->Sample(gameObject(), 0);
}

bool Animator::Play(const std::string& state) {
  Initialise();
  for (size_t i = 0; i < controller.states.size(); ++i)
    if (controller.states[i].name == state) {
      Enter(static_cast<int>(i));
      return true;
    }
  Debug::LogWarning("Animator on '" + gameObject().name() + "': state '" + state + "' does not exist");
  return false;
}

const std::string& Animator::currentState() const {
  return state_ >= 0 && state_ < static_cast<int>(controller.states.size()) ? controller.states[state_].name : kNoState;
}

// time_ is not wrapped, so a looping 2 s clip reads 2.5 after 5 s. With no clip or zero length the
// result is 1, which lets the default exit time of 1 pass immediately.
float Animator::normalizedTime() const {
  const AnimationClip* c = ClipOf(state_);
  float d = c ? c->duration() : 0;
  return d > 0 ? time_ / d : 1.0f;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  int i = ParameterIndex(c.parameter, nullptr);
  // An unknown parameter fails every mode, IfNot included, so a misspelt name never lets a
  // transition through.
  if (i < 0 || i >= static_cast<int>(values_.size())) return false;
  const Value& v = values_[i];
  bool isInt = controller.parameters[i].type == AnimatorParameterType::Int;
  float x = isInt ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case AnimatorConditionMode::If: return v.b;
    case AnimatorConditionMode::IfNot: return !v.b;
    case AnimatorConditionMode::Greater: return x > c.threshold;
    case AnimatorConditionMode::Less: return x < c.threshold;
    // An int is compared with the rounded threshold, so 2.5 matches 3; a float must match exactly.
    case AnimatorConditionMode::Equals: return isInt ? v.i == static_cast<int>(std::lround(c.threshold)) : x == c.threshold;
    case AnimatorConditionMode::NotEqual: return isInt ? v.i != static_cast<int>(std::lround(c.threshold)) : x != c.threshold;
  }
  return false;
}

void Animator::Advance(float scaledDelta, float unscaledDelta) {
  Initialise();
  if (state_ < 0) return;
  // Any-state transitions come first, then those of the current state, each in list order.
  const std::string& current = controller.states[state_].name;
  const AnimatorTransition* taken = nullptr;
  // Pass 0 looks at any-state transitions only, pass 1 only at those leaving the current state;
  // the first match ends both loops.
  for (int pass = 0; pass < 2 && !taken; ++pass) {
    for (const AnimatorTransition& t : controller.transitions) {
      bool any = t.from.empty() || t.from == "Any";
      if (pass == 0 ? !any : (any || t.from != current)) continue;
      // Without this check a bool that stays true would re-enter its target on every call and hold
      // it at time 0.
      if (any && !t.canTransitionToSelf && t.to == current) continue;
      // With neither a condition nor an exit time there is nothing to wait for, and such a
      // transition is never taken.
      if (t.conditions.empty() && !t.hasExitTime) continue;
      // This tests the time reached by the previous call, as time_ moves on further down.
      if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
      bool ok = true;
      for (const AnimatorCondition& c : t.conditions) ok = ok && Holds(c);
      if (!ok) continue;
      taken = &t;
      break;
    }
  }
  if (taken) {
    // Triggers are used up by the transition that tested them.
    for (const AnimatorCondition& c : taken->conditions) {
      // Bools keep their value, so only triggers act as one-shot signals. They are cleared even if
      // the target state turns out to be unknown, and the current state then plays on.
      int i = ParameterIndex(c.parameter, nullptr);
      if (i >= 0 && controller.parameters[i].type == AnimatorParameterType::Trigger) values_[i].b = false;
    }
    int target = -1;
    for (size_t i = 0; i < controller.states.size(); ++i)
      if (controller.states[i].name == taken->to) target = static_cast<int>(i);
    if (target < 0) {
      Debug::LogWarning("Animator on '" + gameObject().name() + "': transition to unknown state '" + taken->to + "'");
    } else {
      // At most one transition is taken per call, and this frame's delta is not added to the new
      // state.
      Enter(target);
      return;  // the new state shows its first pose this frame
    }
  }
  // The two speeds multiply: 2 on the animator and 0.5 on the state give normal pace. At 0 the
  // pose stands still while transitions are still tested.
  float dt = (unscaledTime ? unscaledDelta : scaledDelta) * speed * controller.states[state_].speed;
  time_ += dt;
  if (const AnimationClip* c = ClipOf(state_)) {
    float d = c->duration();
    // A looping 2 s clip at time_ 5 is sampled at 1; one that does not loop holds its last pose.
    // The d > 0 test keeps fmod from dividing by zero.
    float t = c->loop && d > 0 ? std::fmod(time_, d) : std::min(time_, d);
    c->Sample(gameObject(), t);
  }
}

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("Play", &Animator::Play);
}

}  // namespace eng

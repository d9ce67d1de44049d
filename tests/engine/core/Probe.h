// Test components that record the callbacks they receive.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace eng::test {

// An inline function's static is a single object for the whole program, so all source files that
// include this share one list.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// Records every lifecycle callback as "<object>.<Callback>".
class Probe : public Component {
 public:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void Update() override {
    // The flag controls just the log; the counter goes up either way.
    if (recordUpdates) Record("Update");
    ++updates;
  }
  void FixedUpdate() override {
    if (recordUpdates) Record("FixedUpdate");
    ++fixedUpdates;
  }
  void LateUpdate() override {
    if (recordUpdates) Record("LateUpdate");
  }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

  // Reads the name at the time of the callback, so an object named "A" gives "A.Awake".
  void Record(const std::string& what) { Calls().push_back(gameObject().name() + "." + what); }

  // Off by default, so per-frame calls do not crowd out the others.
  bool recordUpdates = false;
  int updates = 0;
  int fixedUpdates = 0;
};

}  // namespace eng::test

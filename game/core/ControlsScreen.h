// The controls screen: every line of the player's controls with its keys and controller
// buttons, grouped by the vehicles that read it. Pressing a line's KEYS or CONTROLLER button
// waits for the new key or button (Escape gives up); lines that clash are marked and named;
// RESET TO DEFAULTS puts every line back. Opened from the main menu's settings and from the
// pause panel; the rows are made from the bindings, so a new action shows up by itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/PublishedInstance.h"

namespace eng {
class Text;
}

namespace game {

class ControlsScreen : public eng::Component, public PublishedInstance<ControlsScreen> {
 public:
  static void Reflect(eng::TypeBuilder<ControlsScreen>& t);
  /// The overlay Open shows (inactive until then).
  eng::Ref<eng::GameObject> Panel;
  /// A row (children "Label", "Keys" and "Pad", the last two buttons with a "Label" text)
  /// and a heading, copied for each line and group; both stay inactive.
  eng::Ref<eng::GameObject> RowTemplate;
  eng::Ref<eng::GameObject> HeadingTemplate;
  /// The two columns the rows go in, top down.
  eng::Ref<eng::GameObject> LeftColumn;
  eng::Ref<eng::GameObject> RightColumn;
  /// What is asked for or what clashes.
  eng::Ref<eng::Text> Status;
  float rowHeight = 38;

  void Awake() override;
  void Update() override;

  void Open();
  void Close();
  void RestoreDefaults();
  /// Waits for the new key (or button) of line `index` of InputActions::Controls().
  void CaptureKey(int index);
  void CaptureButton(int index);

  /// Whether a controls screen is showing or closed in this frame (a level's pause key leaves
  /// it alone then).
  static bool Showing();

 private:
  struct Row {
    eng::Ref<eng::GameObject> object;
    eng::Ref<eng::Text> label, keys, pad;
  };
  void Build();
  void Refresh();
  std::vector<Row> rows_;
  int capturing_ = -1;  // line waiting for its new binding
  bool capturingPad_ = false;
  int captureFrame_ = -1;  // the press that asked is not the answer
  int closedFrame_ = -1;
};

}  // namespace game

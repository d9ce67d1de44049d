/*
 * Lists the controls from InputActions::Controls() and lets the player rebind one line at a time.
 * Awake builds the rows once, with rows_ matching that list index for index. A row's buttons start
 * a capture, Update polls for the answer in later frames, and Refresh rewrites all texts from the
 * bindings after each step. capturing_ ties these together: -1 when idle, otherwise the index of
 * the waiting line.
 */
#include "game/core/ControlsScreen.h"

#include "engine/ui/UiNavigator.h"

#include "engine/core/InputActions.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

/// The groups of the screen, each in its column, top down.
struct Group {
  unsigned vehicles;
  const char* heading;
  bool right;
};
constexpr Group kGroups[] = {
    {eng::vehicles::kCar | eng::vehicles::kAnimal, "CAR AND ANIMAL", false},
    {eng::vehicles::kCar, "CAR", false},
    {eng::vehicles::kAnimal, "ANIMAL", false},
    {eng::vehicles::kPlane, "AEROPLANE", true},
    {eng::vehicles::kAll, "EVERY VEHICLE", true},
};

const eng::Color kInk{0.149f, 0.196f, 0.22f, 1};
const eng::Color kClash{0.827f, 0.184f, 0.184f, 1};

// Null when the child or its Text is missing; callers test for it, so a template may lack a part.
eng::Text* TextAt(eng::GameObject& row, const char* path) {
  eng::Transform* t = row.transform().Find(path);
  return t ? t->gameObject().GetComponent<eng::Text>() : nullptr;
}

eng::Button* ButtonAt(eng::GameObject& row, const char* path) {
  eng::Transform* t = row.transform().Find(path);
  return t ? t->gameObject().GetComponent<eng::Button>() : nullptr;
}

/// A copy of `tmpl` in `column`, `slot` rows down from its top.
eng::GameObject* Place(const eng::GameObject& tmpl, eng::GameObject& column, int slot, float rowHeight) {
  eng::GameObject* copy = eng::GameObject::Instantiate(&tmpl, &column.transform());
  if (auto* r = copy->GetComponent<eng::RectTransform>()) {
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    r->pivot = {0.5f, 1};
    // Anchored to the column's top centre with y pointing up, so rows go down in negative steps:
    // slot 2 at a row height of 38 sits at -76.
    r->anchoredPosition = {0, -slot * rowHeight};
  }
  // Awake has switched the templates off before Build runs, so a copy has to be switched on.
  copy->SetActive(true);
  return copy;
}

}  // namespace

bool ControlsScreen::Showing() {
  ControlsScreen* s = instance.Get();
  // Close hides the panel at once, so the frame number is what still answers true for code that
  // asks later in the same frame.
  return s && ((s->Panel && s->Panel->activeInHierarchy()) || s->closedFrame_ == eng::Time::frameCount());
}

void ControlsScreen::Awake() {
  PublishInstance();
  if (RowTemplate) RowTemplate->SetActive(false);
  if (HeadingTemplate) HeadingTemplate->SetActive(false);
  Build();
}

void ControlsScreen::Build() {
  if (!RowTemplate || !HeadingTemplate || !LeftColumn || !RightColumn) return;
  const auto& lines = eng::InputActions::Controls();
  // Sized for all lines up front because the groups visit them out of order. A line that fits no
  // group keeps an empty Row, which Refresh skips through its null checks.
  rows_.assign(lines.size(), Row{});
  // Next free slot of the left and right column. Groups in one column share it and headings use a
  // slot too: after a heading and three rows, the next heading goes in slot 4.
  int slots[2] = {0, 0};
  // The click listeners hold this reference instead of a raw this, so a click after the screen is
  // destroyed does nothing.
  eng::Ref<ControlsScreen> self(this);
  for (const Group& g : kGroups) {
    eng::GameObject& column = *(g.right ? RightColumn : LeftColumn).Get();
    int& slot = slots[g.right ? 1 : 0];
    bool headed = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      // The whole mask must be equal, not just overlap: a line for cars and animals appears under
      // CAR AND ANIMAL and not again under CAR. A new combination of vehicles needs its own entry
      // in kGroups to be shown.
      if (lines[i].vehicles != g.vehicles) continue;
      // The heading is made with the first matching line, so a group without lines leaves no empty
      // heading.
      if (!headed) {
        eng::GameObject* h = Place(*HeadingTemplate, column, slot++, rowHeight);
        h->SetName(std::string("Heading ") + g.heading);
        if (eng::Text* t = h->GetComponent<eng::Text>()) t->text = g.heading;
        headed = true;
      }
      eng::GameObject* row = Place(*RowTemplate, column, slot++, rowHeight);
      // Named as in the bindings file ("steer-", "jump+"), so scripts reach each row.
      row->SetName(lines[i].action + (lines[i].side > 0 ? "+" : "-"));
      Row& r = rows_[i];
      r.object = eng::Ref<eng::GameObject>(row);
      r.label = eng::Ref<eng::Text>(TextAt(*row, "Label"));
      r.keys = eng::Ref<eng::Text>(TextAt(*row, "Keys/Label"));
      r.pad = eng::Ref<eng::Text>(TextAt(*row, "Pad/Label"));
      const int index = static_cast<int>(i);
      if (eng::Button* b = ButtonAt(*row, "Keys"))
        b->onClick.AddListener([self, index] {
          if (self) self->CaptureKey(index);
        });
      if (eng::Button* b = ButtonAt(*row, "Pad"))
        b->onClick.AddListener([self, index] {
          if (self) self->CaptureButton(index);
        });
    }
  }
  Refresh();
}

void ControlsScreen::Refresh() {
  const auto& lines = eng::InputActions::Controls();
  std::string clash;
  for (size_t i = 0; i < rows_.size() && i < lines.size(); ++i) {
    const eng::ControlEntry& c = lines[i];
    Row& r = rows_[i];
    auto conflicts = eng::InputActions::Conflicts(c.action, c.side);
    const bool waiting = capturing_ == static_cast<int>(i);
    if (r.label) {
      r.label->text = conflicts.empty() ? c.label : c.label + " (!)";
      r.label->color = conflicts.empty() ? kInk : kClash;
    }
    if (r.keys) r.keys->text = waiting && !capturingPad_ ? "press a key" : eng::InputActions::Label(c.action, c.side, eng::InputDevice::Keyboard);
    if (r.pad)
      r.pad->text = waiting && capturingPad_ ? "press a button"
                                             : eng::InputActions::Label(c.action, c.side, eng::InputDevice::Controller);
    // Each clashing row is marked, but the status names only the first: "A shares a key or button
    // with B, C", where A, B and C are line labels.
    if (clash.empty() && !conflicts.empty()) {
      clash = c.label + " shares a key or button with ";
      for (size_t k = 0; k < conflicts.size(); ++k) clash += (k ? ", " : "") + conflicts[k]->label;
    }
  }
  // While a line waits for its key, the arrows and Enter are that key, not focus moves.
  eng::UiNavigator::TakeKeys(capturing_ >= 0 ? Panel.Get() : nullptr);
  if (!Status) return;
  if (capturing_ >= 0 && capturing_ < static_cast<int>(lines.size()))
    Status->text = std::string(capturingPad_ ? "Press the controller button for " : "Press the new key for ") +
                   lines[capturing_].label + " (Escape: keep the old one)";
  else
    Status->text = clash.empty() ? "Click a key or button to change it." : clash;
  // A running capture replaces the clash text with its prompt, so the warning colour is held back
  // as well.
  Status->color = capturing_ < 0 && !clash.empty() ? kClash : kInk;
}

void ControlsScreen::Update() {
  if (!Panel || !Panel->activeInHierarchy()) return;
  const auto& lines = eng::InputActions::Controls();
  if (capturing_ >= 0 && capturing_ < static_cast<int>(lines.size())) {
    // A capture begun in frame 100 reads input from frame 101 on; otherwise the key that pressed
    // the row's button could be bound at once.
    if (eng::Time::frameCount() <= captureFrame_) return;
    const eng::ControlEntry& c = lines[capturing_];
    const std::string key = eng::InputActions::KeyPressedThisFrame();
    eng::GamepadButton button{};
    // Tested before either kind of binding, so Escape also ends a wait for a controller button and
    // cannot itself be bound here.
    if (key == "Escape") {
      capturing_ = -1;
    } else if (!capturingPad_ && !key.empty()) {
      eng::InputActions::RebindKey(c.action, c.side, key);
      capturing_ = -1;
    } else if (capturingPad_ && eng::InputActions::ButtonPressedThisFrame(button)) {
      eng::InputActions::RebindButton(c.action, c.side, button);
      capturing_ = -1;
    }
    if (capturing_ < 0) captureFrame_ = eng::Time::frameCount();  // that press closes nothing
    Refresh();
    return;
  }
  // Back out of the screen (not with the press that just ended a capture).
  if (eng::Time::frameCount() > captureFrame_ && eng::InputActions::KeyPressedThisFrame() == "Escape") Close();
}

void ControlsScreen::Open() {
  capturing_ = -1;
  // Keeps an Escape pressed in the opening frame from closing the screen again in Update.
  captureFrame_ = eng::Time::frameCount();
  if (Panel) Panel->SetActive(true);
  Refresh();
}

void ControlsScreen::Close() {
  capturing_ = -1;
  // Close does not go through Refresh, so keys taken for a capture must be handed back here.
  eng::UiNavigator::TakeKeys(nullptr);
  closedFrame_ = eng::Time::frameCount();
  if (Panel) Panel->SetActive(false);
}

void ControlsScreen::RestoreDefaults() {
  // Ends a running capture first, or the next key pressed would replace one of the restored
  // defaults.
  capturing_ = -1;
  eng::InputActions::RestoreDefaults();
  Refresh();
}

// An index out of range changes nothing. A valid one replaces a capture already under way, so at
// most one line waits.
void ControlsScreen::CaptureKey(int index) {
  if (index < 0 || index >= static_cast<int>(eng::InputActions::Controls().size())) return;
  capturing_ = index;
  capturingPad_ = false;
  captureFrame_ = eng::Time::frameCount();
  Refresh();
}

void ControlsScreen::CaptureButton(int index) {
  CaptureKey(index);
  // CaptureKey does the range check and stamps the frame, but it also picks keyboard mode and
  // shows the key prompt. The mode is therefore set after it and the texts written a second time.
  capturingPad_ = capturing_ >= 0;
  Refresh();
}

void ControlsScreen::Reflect(eng::TypeBuilder<ControlsScreen>& t) {
  t.Field("Panel", &ControlsScreen::Panel)
      .Field("RowTemplate", &ControlsScreen::RowTemplate)
      .Field("HeadingTemplate", &ControlsScreen::HeadingTemplate)
      .Field("LeftColumn", &ControlsScreen::LeftColumn)
      .Field("RightColumn", &ControlsScreen::RightColumn)
      .Field("Status", &ControlsScreen::Status)
      .Field("rowHeight", &ControlsScreen::rowHeight)
      .Method("Open", &ControlsScreen::Open)
      .Method("Close", &ControlsScreen::Close)
      .Method("RestoreDefaults", &ControlsScreen::RestoreDefaults)
      .Method("CaptureKey", &ControlsScreen::CaptureKey)
      .Method("CaptureButton", &ControlsScreen::CaptureButton);
}

}  // namespace game

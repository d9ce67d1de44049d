/*
 * Reads a text script, one step to a line, and plays it on a Harness until a step fails or a quit
 * is requested. Run first splits and checks the whole text and gives each key its shift, then
 * looks up each step's command in `kSteps` or among the steps registered with Automation. The step
 * functions share one ScriptRun. With key jitter on, a wait places the key changes that move into
 * it before it steps any frame, and a key step skips what was already placed. ResolveObject and
 * ReadValue turn the references in a script into live objects and values.
 */
#include "engine/testing/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string_view>

#include "engine/core/Application.h"
#include "engine/core/Automation.h"
#include "engine/core/File.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyNames.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiNavigator.h"

namespace eng {

// A blank or comment line gives no words and leaves `error` alone, so callers tell failure by
// `error`, not by an empty result. `tap "Main Menu" # go` gives the words tap and Main Menu; a
// pair of quotes with nothing between gives an empty word.
std::vector<std::string> SplitScriptLine(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    // Tested only where a word would begin, so `a#b` stays one word.
    if (line[i] == '#') break;  // comment to the end of the line
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash takes the next character as it is, which lets quoted text hold quotes and
        // backslashes; `\n` is therefore just the letter n.
        if (line[i] == '\\' && i + 1 < line.size()) {
          w += line[i + 1];
          i += 2;
          continue;
        }
        if (line[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        w += line[i++];
      }
      if (!closed) {
        error = "unterminated quoted text";
        return {};
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    words.push_back(std::move(w));
  }
  return words;
}

namespace {

bool ParseFloat(const std::string& s, float& out) {
  // The whole text has to be used up, so `1.5s` is refused. from_chars ignores the locale but
  // accepts inf and nan, which the isfinite test turns away. `out` may have changed even when the
  // result is false.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

bool ParseInt(const std::string& s, int& out) {
  // A number too large for int comes back with an error code, so it is refused rather than
  // wrapped.
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// The live instance of a type: a registered singleton/record provider, or the only live
/// component of that type.
Instance FindInstance(const std::string& typeName, const TypeInfo*& type, std::string& error) {
  // `type` is handed back as well because callers look up the field on it; it is null only when
  // the name is unknown.
  type = TypeRegistry::Find(typeName);
  if (!type) {
    error = "unknown type '" + typeName + "'";
    return nullptr;
  }
  // A registered provider comes before the scene, so a type that has one is not searched for among
  // the components.
  if (Instance inst = TypeRegistry::FindInstance(typeName)) return inst;
  if (!type->isComponent) {
    error = "no live " + typeName;
    return nullptr;
  }
  Component* found = nullptr;
  // Components of derived types count too, and those about to be destroyed do not. The search goes
  // on after the first match because two matches are an error, not a choice.
  int count = 0;
  for (GameObject* go : AllSceneObjects())
    for (auto& c : go->components())
      if (!c->IsDestroyPending() && c->Type().IsA(*type)) {
        found = c.get();
        ++count;
      }
  if (count == 0) error = "no live " + typeName + " in the scene";
  else if (count > 1) error = std::to_string(count) + " live " + typeName + " components; name the object (@OBJECT:" + typeName + ".field)";
  return count == 1 ? Instance(found) : Instance();
}

// Empty parts are kept: `A..b` gives A, an empty part and b. Text without a dot comes back as one
// part, so the result holds at least one.
std::vector<std::string> SplitDots(const std::string& s) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t d = s.find('.', start);
    parts.push_back(s.substr(start, d == std::string::npos ? std::string::npos : d - start));
    if (d == std::string::npos) break;
    start = d + 1;
  }
  return parts;
}

WriteContext PathWriter() {
  WriteContext ctx;
  // References are written as object paths, a component as the path of its object, so a script can
  // compare them with plain text. Anything else becomes null.
  ctx.writeRef = [](const Object* o) -> Json {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
    return nullptr;
  };
  return ctx;
}

bool ValuesMatch(const Json& found, const Json& expected) {
  // The tolerance is absolute for small numbers and relative for large ones: an expected 0 accepts
  // up to 0.0001 either way, an expected 500 up to 0.05.
  if (found.is_number() && expected.is_number())
    return std::fabs(found.get<double>() - expected.get<double>()) <=
           1e-4 * std::max(1.0, std::fabs(expected.get<double>()));
  // An unquoted-looking word such as 42 has been read as a number by now; comparing its JSON text
  // lets it match a field that holds the string 42.
  if (found.is_string() && !expected.is_string()) return found.get<std::string>() == expected.dump();
  return found == expected;
}

}  // namespace

std::optional<Json> ScriptRunner::ReadValue(const std::string& ref, std::string& error) {
  Instance instance;
  const TypeInfo* type = nullptr;
  std::string rest = ref;
  // With `@OBJECT:` the component is looked up on that object, so several live ones of the type
  // are no problem. Without it, FindInstance has to find exactly one.
  if (!ref.empty() && ref[0] == '@') {
    size_t colon = ref.find(':');
    if (colon == std::string::npos) {
      error = "expected @OBJECT:Type.field";
      return std::nullopt;
    }
    GameObject* go = ResolveObject(ref.substr(1, colon - 1), error);
    if (!go) return std::nullopt;
    // For `@Car:Body.speed` the object is Car and `rest` is Body.speed, the same form as a
    // reference without an object.
    rest = ref.substr(colon + 1);
    std::string typeName = rest.substr(0, rest.find('.'));
    type = TypeRegistry::Find(typeName);
    if (!type) {
      error = "unknown type '" + typeName + "'";
      return std::nullopt;
    }
    instance = go->GetComponentOfType(*type);
    if (!instance) {
      error = "'" + go->name() + "' has no " + typeName;
      return std::nullopt;
    }
  } else {
    instance = FindInstance(rest.substr(0, rest.find('.')), type, error);
    if (!instance) return std::nullopt;
  }
  auto parts = SplitDots(rest);
  // The first part names the type and the second the field; further parts step into the field's
  // value.
  if (parts.size() < 2) {
    error = "expected Type.field, got '" + ref + "'";
    return std::nullopt;
  }
  const FieldInfo* f = type->FindField(parts[1]);
  if (!f) {
    error = type->name + " has no field '" + parts[1] + "'";
    return std::nullopt;
  }
  Json v;
  // The field is written out as JSON, so lists and nested records can be walked the same way
  // whatever their C++ type.
  f->write(instance, v, PathWriter());
  // For `Type.items.2.name` this takes element 2 of the list, then its member `name`. A part that
  // is a number still works as a member name when the value is an object.
  for (size_t i = 2; i < parts.size(); ++i) {
    int index;
    if (v.is_array() && ParseInt(parts[i], index) && index >= 0 && index < static_cast<int>(v.size())) {
      // The element is copied out first, since `v` owns it and is about to be replaced.
      v = Json(v[index]);
    } else if (v.is_object() && v.contains(parts[i])) {
      v = Json(v[parts[i]]);
    } else {
      error = "'" + parts[i] + "' not found in " + v.dump();
      return std::nullopt;
    }
  }
  return v;
}

GameObject* ScriptRunner::ResolveObject(const std::string& ref, std::string& error) {
  // @Type.field or @Type.field[i]: an object held by a live component's field, optionally
  // continued below it: @Type.field/child/path (a path below the object, or a name anywhere
  // below it).
  size_t dot = ref.find('.');
  size_t slash = ref.find('/');
  // A dot after the first slash belongs to a child's name, as in `Menu/v1.2`, and does not make
  // this a field reference.
  if (dot != std::string::npos && (slash == std::string::npos || dot < slash)) {
    std::string typeName = ref.substr(0, dot);
    // When the part before the dot is no known type, the text falls through to the search by name,
    // so object names may contain dots.
    if (TypeRegistry::Find(typeName)) {
      std::string below = slash == std::string::npos ? "" : ref.substr(slash + 1);
      // `Type.slots[2]/Icon` splits into the field `slots[2]` and `Icon` below it; the brackets
      // are then cut off, leaving `slots` and index 2.
      std::string field = ref.substr(dot + 1, slash == std::string::npos ? std::string::npos : slash - dot - 1);
      // Stays -1 when the reference has no brackets, and is passed to `refAt` like that.
      int index = -1;
      if (size_t b = field.find('['); b != std::string::npos && field.back() == ']') {
        if (!ParseInt(field.substr(b + 1, field.size() - b - 2), index)) {
          error = "bad index in @" + ref;
          return nullptr;
        }
        field = field.substr(0, b);
      }
      const TypeInfo* type = nullptr;
      Instance inst = FindInstance(typeName, type, error);
      if (!inst) return nullptr;
      const FieldInfo* f = type->FindField(field);
      // `refAt` is what reaches the object behind a field; a field without it, such as a number,
      // cannot be used here.
      if (!f || !f->refAt) {
        error = typeName + " has no object field '" + field + "'";
        return nullptr;
      }
      Object* o = f->refAt(inst, index);
      GameObject* go = RefCast<GameObject>(o);
      if (!go) {
        error = "@" + ref.substr(0, slash) + " holds no live object";
        return nullptr;
      }
      if (below.empty()) return go;
      // An exact path below the object is tried first. Only a single name, without a slash, is
      // then looked for at any depth.
      if (Transform* t = go->transform().Find(below)) return &t->gameObject();
      if (below.find('/') == std::string::npos)
        for (Transform* t : go->GetComponentsInChildren<Transform>(true))
          if (t->gameObject().name() == below) return &t->gameObject();
      error = "no object '" + below + "' below '" + go->Path() + "'";
      return nullptr;
    }
  }
  GameObject* go = FindObjectIncludingInactive(ref);
  if (!go) error = "no object '" + ref + "' in scene '" + SceneManager::GetActiveScene().name() + "'";
  return go;
}

namespace {

/// One step of a script as read: its line, its words and, for a key step, how many frames
/// each of its keys moves by.
struct ScriptLine {
  // Counted from 1 over all lines of the text, blank ones included, so it matches what an editor
  // shows.
  int number = 0;
  std::string text;
  std::vector<std::string> words;
  // Entry k - 1 belongs to `words[k]`, since `words[0]` is the command. Empty for steps that are
  // not key steps.
  std::vector<int> keyShifts;
};

/// A script being run: its steps, the one running and where its keys were placed.
struct ScriptRun {
  explicit ScriptRun(Harness& harness) : h(harness) {}
  Harness& h;
  std::vector<ScriptLine> lines;
  // An index into `lines`. Steps read it to find their own entry in `keysPlaced` and to look at
  // the lines after them.
  size_t at = 0;
  // 0 turns the shifting off; key steps then change the keys directly.
  int jitterFrames = 0;
  int reactionFrames = 0;
  std::vector<bool> keysPlaced;              // key steps an earlier wait already placed
  std::map<std::string, int> lastKeyFrame;  // frame of each key's last change
};

using StepFunction = bool (*)(ScriptRun& run, const ScriptLine& line, std::string& error);

// One row of a step table. The same function may serve several rows and tell them apart by the
// words of the line.
struct StepKind {
  std::string_view command;
  std::string_view usage;
  StepFunction run;
};

bool Usage(const ScriptLine& line, std::string_view form, std::string& error) {
  // The result is false in every case, so a step can report bad words and fail in one return.
  error = "expected '" + std::string(form) + "', got '" + line.text + "'";
  return false;
}

bool IsKeyStep(const std::string& command) { return command == "hold" || command == "release" || command == "key"; }

/// Frames of clock time a wait of `seconds` takes (the harness' count).
int WaitFrames(float seconds) { return static_cast<int>(std::ceil(seconds / Harness::kFrame - 1e-6)); }

/// Frames a step takes when that is known before it runs (waits and keys), else -1.
int FramesAhead(const ScriptLine& line) {
  // The conditions are those of Wait and Frames. A line they would refuse gives -1 here, so
  // looking ahead stops at it and the error is reported when the step itself runs.
  const auto& w = line.words;
  float s;
  int n;
  if (w[0] == "wait" && w.size() == 2 && ParseFloat(w[1], s) && s >= 0 && s <= ScriptRunner::kMaxWaitSeconds)
    return std::max(0, WaitFrames(s));
  if (w[0] == "frames" && w.size() == 2 && ParseInt(w[1], n) && n >= 0 && n <= ScriptRunner::kMaxFrames) return n;
  // One frame down and one up, the same two frames PressKey takes.
  if (w[0] == "key") return 2;
  // Holding and releasing step no frame, so the next step falls at the same frame.
  if (w[0] == "hold" || w[0] == "release") return 0;
  return -1;
}

/// A key change at `frame` or, to keep each key's changes in the script's order, one frame
/// after its last change.
void PlaceKey(ScriptRun& run, const std::string& key, bool held, int frame) {
  auto last = run.lastKeyFrame.find(key);
  // If the key last changed at frame 20 and this change is due at 18, it goes to 21. Without this
  // a shifted release could come before its press, or both could fall in one frame and go unseen.
  if (last != run.lastKeyFrame.end()) frame = std::max(frame, last->second + 1);
  // A shift may point before the present frame, which has already been played; the change then
  // comes with the next frame.
  frame = std::max(frame, run.h.frame());
  run.h.HoldKeyAt(frame, key, held);
  run.lastKeyFrame[key] = frame;
}

/// Places the key changes of the key step at `index`, which falls at `frame` in the script's
/// time, each moved by its shift.
void PlaceKeyStep(ScriptRun& run, size_t index, int frame) {
  const ScriptLine& line = run.lines[index];
  const bool tap = line.words[0] == "key";
  for (size_t k = 1; k < line.words.size(); ++k) {
    int due = frame + line.keyShifts[k - 1];
    if (tap) {
      PlaceKey(run, line.words[k], true, due);
      // The release carries the same shift as the press. Due at 30, the key goes down at 30 and up
      // at 31; if PlaceKey has to move the press to 33, the release follows at 34.
      PlaceKey(run, line.words[k], false, due + 1);
    } else {
      PlaceKey(run, line.words[k], line.words[0] == "hold", due);
    }
  }
  // Tells the key step, when the script gets to it, that its changes are already with the harness.
  run.keysPlaced[index] = true;
}

/// Before a wait that ends at frame `end`: the key steps after it, with only waits and keys
/// between, whose keys move into this wait are placed now (a key moves earlier only into
/// waits, never before a step that is not one).
void PlaceKeysAhead(ScriptRun& run, int end) {
  if (run.jitterFrames == 0) return;
  // The key steps within reach and the frame each falls at; the ones before the last that
  // moves into this wait are placed with it, in order, so each key keeps its order.
  std::vector<std::pair<size_t, int>> ahead;
  size_t early = 0;
  int at = end;
  // No shift is larger than `jitterFrames`, so steps further from the end cannot reach into this
  // wait. With the end at 100 and a jitter of 3, a key step at 102 shifted by -3 falls at 99 and
  // belongs here; one at 104 cannot.
  for (size_t j = run.at + 1; j < run.lines.size() && at - end <= run.jitterFrames; ++j) {
    const ScriptLine& line = run.lines[j];
    int frames = FramesAhead(line);
    // A step of unknown length, or one that is no wait or key, is a barrier: a key after it may
    // depend on what it does.
    if (frames < 0) break;
    if (IsKeyStep(line.words[0]) && !run.keysPlaced[j]) {
      // `at` is the step's unshifted frame; PlaceKeyStep adds the shifts.
      ahead.emplace_back(j, at);
      // Marks everything up to this step, not just the step itself. With A at 100 shifted by +1
      // and B at 100 shifted by -2, B moves into the wait, so `early` becomes 2 and A is placed
      // before it.
      if (std::any_of(line.keyShifts.begin(), line.keyShifts.end(), [&](int s) { return at + s < end; }))
        early = ahead.size();
    }
    at += frames;
  }
  for (size_t i = 0; i < early; ++i) PlaceKeyStep(run, ahead[i].first, ahead[i].second);
}

/// The shift of the `n`th key of a script, in frames from -range to range, from the seed.
int KeyShift(unsigned seed, uint64_t n, int range) {
  // splitmix64 of the seed and the key's number: the same on every machine and library.
  uint64_t z = (static_cast<uint64_t>(seed) << 32 ^ n) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Maps the number to an even spread around zero: for a range of 3 the remainder runs from 0 to 6
  // and the result from -3 to 3.
  return static_cast<int>(z % static_cast<uint64_t>(2 * range + 1)) - range;
}

std::optional<Vec2> PointOf(const std::string& ref, std::string& error) {
  GameObject* go = ScriptRunner::ResolveObject(ref, error);
  // ResolveObject has already filled in `error`; an object that is found but has no place on
  // screen gets its own message below.
  if (!go) return std::nullopt;
  auto p = Automation::ScreenPointOf(*go);
  if (!p) error = "'" + go->name() + "' has no point on screen (no camera sees it, or no UI rect)";
  return p;
}

/// `wait until SUBJECT QUANTITY CONDITION [max SECONDS]` as read.
struct UntilCondition {
  std::string subject, quantity, condition;  // condition as written ("> 40", "85..95")
  std::string reference;  // of "across @REF" and "along @REF", without the '@'
  enum class Test { Below, AtMost, Above, AtLeast, Between } test = Test::Between;
  float a = 0, b = 0;  // the bound, or the range a..b
  // Applies when the line ends without `max`.
  float maxSeconds = ScriptRunner::kDefaultUntilSeconds;
};

constexpr std::string_view kUntilForm =
    "wait until SUBJECT x|y|z|speed|heading|across @REF|along @REF <|<=|>|>= VALUE | LOW..HIGH [max SECONDS]";

// Called once while the script is read, so a slip is found before anything plays, and again when
// the step runs. `wait until car z > 40 max 20` gives the subject car, quantity z, test Above,
// bound 40 and a limit of 20 seconds.
bool ParseUntil(const ScriptLine& l, UntilCondition& c, std::string& error) {
  const auto& w = l.words;
  auto usage = [&] { return Usage(l, kUntilForm, error); };
  if (w.size() < 5) return usage();
  c.subject = w[2];
  c.quantity = w[3];
  size_t at = 4;  // the condition's first word
  // These two take the reference as an extra word, which moves the condition from word 4 to word
  // 5.
  if (c.quantity == "across" || c.quantity == "along") {
    if (w[4].size() < 2 || w[4][0] != '@') return usage();
    c.reference = w[4].substr(1);
    at = 5;
  } else if (c.quantity != "x" && c.quantity != "y" && c.quantity != "z" && c.quantity != "speed" &&
             c.quantity != "heading") {
    error = "unknown quantity '" + c.quantity +
            "' (x, y, z in metres, speed in m/s, heading in degrees, across @REF and along @REF in metres)";
    return false;
  }
  if (at >= w.size()) return usage();
  size_t next;
  if (size_t dots = w[at].find(".."); dots != std::string::npos) {
    if (!ParseFloat(w[at].substr(0, dots), c.a) || !ParseFloat(w[at].substr(dots + 2), c.b)) return usage();
    // A heading range may run backwards in numbers because it crosses north, as 350..10 does; for
    // the other quantities such a range could never hold.
    if (c.quantity != "heading" && c.b < c.a) {
      error = "empty range " + w[at] + " (LOW..HIGH)";
      return false;
    }
    c.test = UntilCondition::Test::Between;
    c.condition = w[at];
    next = at + 1;
  } else {
    static const std::pair<std::string_view, UntilCondition::Test> kTests[] = {
        {"<", UntilCondition::Test::Below},
        {"<=", UntilCondition::Test::AtMost},
        {">", UntilCondition::Test::Above},
        {">=", UntilCondition::Test::AtLeast}};
    auto t = std::find_if(std::begin(kTests), std::end(kTests), [&](const auto& e) { return e.first == w[at]; });
    // The sign and its value are separate words: `> 40` is accepted, `>40` is not.
    if (t == std::end(kTests) || w.size() < at + 2 || !ParseFloat(w[at + 1], c.a)) return usage();
    if (c.quantity == "heading") {
      error = "a heading goes round: wait for a range of it (heading 85..95), not " + w[at] + " " + w[at + 1];
      return false;
    }
    c.test = t->second;
    c.condition = w[at] + " " + w[at + 1];
    next = at + 2;
  }
  if (next == w.size()) return true;
  // Whatever follows the condition must be exactly `max` and a positive number, with nothing after
  // it.
  if (next + 2 != w.size() || w[next] != "max" || !ParseFloat(w[next + 1], c.maxSeconds) || c.maxSeconds <= 0)
    return usage();
  if (c.maxSeconds > ScriptRunner::kMaxWaitSeconds) {
    error = "max " + w[next + 1] + " is longer than " + std::to_string(static_cast<int>(ScriptRunner::kMaxWaitSeconds)) +
            " seconds";
    return false;
  }
  return true;
}

/// Degrees from +z towards +x, seen from above, -180..180.
float HeadingOf(const Vec3& forward) { return std::atan2(forward.x, forward.z) * 57.29578f; }

/// The quantity of the subject's state; `reference` (for across and along) is the object
/// whose centre line, along its forward on the ground, the subject is measured from.
float QuantityOf(const Automation::WatchedState& s, const std::string& quantity, const Transform* reference) {
  // ParseUntil has already refused unknown names, so what is left at the end can only be the
  // heading.
  if (quantity == "x") return s.position.x;
  if (quantity == "y") return s.position.y;
  if (quantity == "z") return s.position.z;
  if (quantity == "speed") return s.speed;
  // Set only for across and along; it is null for the other quantities.
  if (reference) {
    Vec3 f = reference->forward();
    const float len = std::sqrt(f.x * f.x + f.z * f.z);
    // A reference that points straight up or down has no direction on the ground; +z is used then,
    // which also avoids dividing by zero.
    const float fx = len > 1e-6f ? f.x / len : 0, fz = len > 1e-6f ? f.z / len : 1;
    // Height plays no part below. With the reference at the origin facing +z, a subject at x 3, z
    // 10 is 10 along and 3 across; a negative across means to the left.
    const Vec3 d = s.position - reference->position();
    // Right of a heading is +x turned by the heading: (fz, -fx).
    return quantity == "along" ? d.x * fx + d.z * fz : d.x * fz - d.z * fx;
  }
  return HeadingOf(s.forward);
}

bool Holds(const UntilCondition& c, float v) {
  switch (c.test) {
    case UntilCondition::Test::Below: return v < c.a;
    case UntilCondition::Test::AtMost: return v <= c.a;
    case UntilCondition::Test::Above: return v > c.a;
    case UntilCondition::Test::AtLeast: return v >= c.a;
    // Leaves the switch because a range needs two readings, one for plain numbers and one for
    // headings.
    case UntilCondition::Test::Between: break;
  }
  if (c.quantity != "heading") return v >= c.a && v <= c.b;
  // The arc from a clockwise to b: 350..10 holds north.
  auto around = [](float d) { return d - 360.0f * std::floor(d / 360.0f); };
  // Both sides are measured clockwise from `a`. For 350..10 the arc is 20 degrees long: a heading
  // of 5 lies 15 into it and holds, one of 20 lies 30 in and does not. This also makes -175 and
  // 185 the same heading.
  return around(v - c.a) <= around(c.b - c.a);
}

std::string SubjectList() {
  std::string out;
  for (const std::string& s : Automation::ScriptSubjects()) out += (out.empty() ? "" : ", ") + s;
  return out.empty() ? "none in this build" : out;
}

/// Frames until the condition holds (failing at its limit), then the reaction time, into
/// which the jitter may move the keys that follow.
bool WaitUntil(ScriptRun& run, const ScriptLine& l, std::string& error) {
  UntilCondition c;
  if (!ParseUntil(l, c, error)) return false;
  const Automation::SubjectReader* reader = Automation::FindScriptSubject(c.subject);
  if (!reader) {
    error = "unknown subject '" + c.subject + "' (subjects: " + SubjectList() + ")";
    return false;
  }
  // Kept as a Ref and tested again on each round, because the object may be destroyed while the
  // wait steps frames.
  Ref<GameObject> reference;
  if (!c.reference.empty()) {
    reference = ScriptRunner::ResolveObject(c.reference, error);
    if (!reference) return false;
  }
  const int limit = WaitFrames(c.maxSeconds);
  std::optional<float> last;
  // The condition is tested before a frame is stepped, so one that already holds takes no time
  // beyond the reaction. At most `limit` frames are played, with a last test after the final one.
  for (int frame = 0;; ++frame) {
    if (!c.reference.empty() && !reference) {
      error = "@" + c.reference + " is gone";
      return false;
    }
    std::optional<Automation::WatchedState> state = (*reader)();
    // No state is not a failure: the wait goes on, so a script can wait for a subject that appears
    // later.
    if (state) {
      // Remembered across rounds, so the message can still give the last value when the subject
      // has gone by the time the limit is reached.
      last = QuantityOf(*state, c.quantity, reference ? &reference->transform() : nullptr);
      if (Holds(c, *last)) break;
    }
    // Comes before the limit test, so a quit in the last frame is not reported as a condition that
    // failed.
    if (Application::quitRequested()) return true;  // the run ends after this step
    if (frame >= limit) {
      auto shown = [](float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
      };
      char limitText[32];
      std::snprintf(limitText, sizeof limitText, "%g", c.maxSeconds);
      error = c.subject + " " + c.quantity + (c.reference.empty() ? "" : " @" + c.reference) + " " + c.condition +
              " did not hold within " + limitText + " s; " +
              (state ? "it is " + shown(*last)
                     : last ? "there is no " + c.subject + " now (last " + shown(*last) + ")"
                            : "there was no " + c.subject);
      return false;
    }
    run.h.Step(1);
  }
  // Placed before the reaction frames are stepped; afterwards their frames would be in the past
  // and PlaceKey would push the keys later.
  PlaceKeysAhead(run, run.h.frame() + run.reactionFrames);
  run.h.Step(run.reactionFrames);
  return true;
}

// --- steps -------------------------------------------------------------------

bool Wait(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() >= 2 && w[1] == "until") return WaitUntil(run, l, error);
  float s;
  // ParseFloat refuses inf and nan, so only a finite, non-negative time gets past this line.
  if (w.size() != 2 || !ParseFloat(w[1], s) || s < 0) return Usage(l, "wait SECONDS", error);
  if (s > ScriptRunner::kMaxWaitSeconds) {
    error = "wait " + w[1] + " is longer than " + std::to_string(static_cast<int>(ScriptRunner::kMaxWaitSeconds)) +
            " seconds";
    return false;
  }
  // WaitFrames rounds as RunSeconds does, so the end given here is the frame at which the wait
  // really ends. Rounding them differently would shift the keys placed ahead.
  PlaceKeysAhead(run, run.h.frame() + std::max(0, WaitFrames(s)));
  run.h.RunSeconds(s);
  return true;
}

bool Frames(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  int n;
  if (w.size() != 2 || !ParseInt(w[1], n) || n < 0) return Usage(l, "frames N", error);
  if (n > ScriptRunner::kMaxFrames) {
    error = "frames " + w[1] + " is more than " + std::to_string(ScriptRunner::kMaxFrames) + " frames";
    return false;
  }
  // The same order as in Wait: first the keys that move into these frames, then the frames.
  PlaceKeysAhead(run, run.h.frame() + n);
  run.h.Step(n);
  return true;
}

bool Tap(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  Vec2 p;
  // The object's point is looked up when the step runs, so the tap goes to where it is at that
  // moment. A lone `@` is too short and is refused as a coordinate.
  if (w.size() == 2 && w[1].size() > 1 && w[1][0] == '@') {
    auto pt = PointOf(w[1].substr(1), error);
    if (!pt) return false;
    p = *pt;
  } else if (w.size() != 3 || !ParseFloat(w[1], p.x) || !ParseFloat(w[2], p.y)) {
    return Usage(l, "tap X Y | tap @REF", error);
  }
  run.h.Tap(p);
  return true;
}

bool Swipe(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  Vec2 from, to;
  int frames = 6;
  // The frame count is the optional last word: when the line has just `i` words it is missing and
  // the default of 6 stands. The size test comes first, so `w[i]` is read only when it exists.
  auto framesOk = [&](size_t i) {
    return w.size() == i || (ParseInt(w[i], frames) && frames >= 1 && frames <= ScriptRunner::kMaxFrames);
  };
  if (w.size() >= 2 && w[1].size() > 1 && w[1][0] == '@') {
    Vec2 d;
    if ((w.size() != 4 && w.size() != 5) || !ParseFloat(w[2], d.x) || !ParseFloat(w[3], d.y) || !framesOk(4))
      return Usage(l, "swipe @REF DX DY [FRAMES]", error);
    auto pt = PointOf(w[1].substr(1), error);
    if (!pt) return false;
    from = *pt;
    // DX and DY are an offset from the object's point on screen, not a second position.
    to = from + d;
  } else if ((w.size() != 5 && w.size() != 6) || !ParseFloat(w[1], from.x) || !ParseFloat(w[2], from.y) ||
             !ParseFloat(w[3], to.x) || !ParseFloat(w[4], to.y) || !framesOk(5)) {
    return Usage(l, "swipe X1 Y1 X2 Y2 [FRAMES]", error);
  }
  run.h.Swipe(from, to, frames);
  return true;
}

bool Press(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if ((w.size() != 2 && w.size() != 3) || w[1].find('.') == std::string::npos)
    return Usage(l, "press Type.Method [ARG]", error);
  std::string type = w[1].substr(0, w[1].find('.'));
  std::string method = w[1].substr(w[1].find('.') + 1);
  // Finds where the bound button is on screen and taps there instead of calling the method, so the
  // press goes through the input feed and takes two frames like any other tap.
  auto p = Automation::FindBinding(type, method, w.size() == 3 ? &w[2] : nullptr);
  if (!p) {
    error = "no interactable button on screen calls " + w[1] + (w.size() == 3 ? " with " + w[2] : "");
    return false;
  }
  run.h.Tap(*p);
  return true;
}

bool HoldOrRelease(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const bool hold = l.words[0] == "hold";
  if (l.words.size() < 2) return Usage(l, hold ? "hold KEY [KEY...]" : "release KEY [KEY...]", error);
  if (run.jitterFrames > 0) {
    // An earlier wait may have placed this step already; placing it twice would change the keys a
    // second time.
    if (!run.keysPlaced[run.at]) PlaceKeyStep(run, run.at, run.h.frame());
  } else {
    // Without jitter the change goes straight to the input feed and is seen by the next frame
    // stepped. No frame is stepped here.
    for (size_t i = 1; i < l.words.size(); ++i) run.h.HoldKey(l.words[i], hold);
  }
  return true;
}

bool Key(ScriptRun& run, const ScriptLine& l, std::string& error) {
  if (l.words.size() != 2) return Usage(l, "key NAME", error);
  if (run.jitterFrames > 0) {
    if (!run.keysPlaced[run.at]) PlaceKeyStep(run, run.at, run.h.frame());
    // Two frames pass whatever the shift, as in PressKey, so the steps that follow keep their
    // time. A key shifted later may therefore go down only during the next step.
    run.h.Step(2);
  } else {
    run.h.PressKey(l.words[1]);
  }
  return true;
}

bool Focus(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained")) return Usage(l, "focus lost|gained", error);
  // Only sets the flag in the input feed; a frame has to be stepped before the game notices.
  run.h.SetFocus(w[1] == "gained");
  return true;
}

bool Screenshot(ScriptRun&, const ScriptLine& l, std::string& error) {
  if (l.words.size() != 2) return Usage(l, "screenshot FILE", error);
  return Automation::Screenshot(l.words[1], error);
}

// --- expectations ------------------------------------------------------------

bool ExpectScene(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 3) return Usage(l, "expect scene NAME", error);
  // Like the other expectations it steps no frame and looks at the state the previous step left,
  // so a scene change needs a wait in front of it.
  std::string found = SceneManager::GetActiveScene().name();
  if (found == w[2]) return true;
  error = "expected scene '" + w[2] + "', found '" + found + "'";
  return false;
}

// Serves both words and reads from the line which is wanted. A missing object fails either way, so
// `expect inactive` does not pass on a misspelt name.
bool ExpectActive(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 3 || w[2].size() < 2 || w[2][0] != '@') return Usage(l, "expect active|inactive @REF", error);
  GameObject* go = ScriptRunner::ResolveObject(w[2].substr(1), error);
  if (!go) return false;
  const bool want = w[1] == "active";
  if (go->activeInHierarchy() == want) return true;
  error = "expected " + w[2] + " " + w[1] + ", found it " + (go->activeInHierarchy() ? "active" : "inactive");
  return false;
}

bool ExpectInteractable(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 3 || w[2].size() < 2 || w[2][0] != '@')
    return Usage(l, "expect interactable|not-interactable @REF", error);
  GameObject* go = ScriptRunner::ResolveObject(w[2].substr(1), error);
  if (!go) return false;
  // A button, slider or other control: a component with an "interactable" switch.
  const Component* control = nullptr;
  bool on = false;
  // The first live component with such a field decides; later ones on the same object are not
  // looked at.
  for (auto& c : go->components()) {
    const FieldInfo* f = c->Type().FindField("interactable");
    if (!f || c->IsDestroyPending()) continue;
    Json v;
    f->write(c.get(), v, {});
    control = c.get();
    // The switch alone is not enough: a control that is disabled or sits on an inactive object
    // counts as not interactable.
    on = v.is_boolean() && v.get<bool>() && c->isActiveAndEnabled();
    break;
  }
  if (!control) {
    error = "'" + go->name() + "' has no button or other control";
    return false;
  }
  const bool want = w[1] == "interactable";
  if (on == want) return true;
  error = "expected " + w[2] + " " + w[1] + ", found it " + (on ? "interactable" : "not interactable");
  return false;
}

bool ExpectLink(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 3) return Usage(l, "expect link \"URL\"", error);
  // Only the last link counts and it must match in full, so check it before a later step opens
  // another.
  const std::string& found = Application::lastOpenedURL();
  if (found == w[2]) return true;
  error = "expected the last opened link \"" + w[2] + "\", found " + (found.empty() ? "none" : "\"" + found + "\"");
  return false;
}

bool ExpectText(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 4 || w[2].size() < 2 || w[2][0] != '@') return Usage(l, "expect text @REF \"TEXT\"", error);
  GameObject* go = ScriptRunner::ResolveObject(w[2].substr(1), error);
  if (!go) return false;
  auto t = Automation::TextOf(*go);
  if (!t) {
    error = "'" + go->name() + "' shows no text";
    return false;
  }
  // The whole text has to be equal; a part of it is not enough.
  if (*t == w[3]) return true;
  error = "expected text \"" + w[3] + "\" on " + w[2] + ", found \"" + *t + "\"";
  return false;
}

bool ExpectValue(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 4) return Usage(l, "expect value REF VALUE", error);
  auto v = ScriptRunner::ReadValue(w[2], error);
  if (!v) return false;
  Json expected;
  // The word is read as JSON first, so `true` is a boolean, `3` a number and `[1,2]` a list. A
  // word that does not parse, such as Level1, is taken as plain text.
  try {
    expected = Json::parse(w[3]);
  } catch (...) {
    expected = w[3];
  }
  if (ValuesMatch(*v, expected)) return true;
  error = "expected " + w[2] + " = " + w[3] + ", found " + v->dump();
  return false;
}

bool ExpectLog(ScriptRun& run, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 3) return Usage(l, "expect log \"SUBSTRING\"", error);
  // Searches everything logged since the harness was made or its log last cleared, so a line from
  // long before this step also counts.
  if (run.h.LogContains(w[2])) return true;
  error = "expected a log line containing \"" + w[2] + "\", found none among " + std::to_string(run.h.log().size()) +
          " lines";
  return false;
}

/// "Parent/Child" from the scene root, as a script names an object.
std::string PathFrom(const GameObject& go) {
  std::string path = go.name();
  // Walks up from the object and puts each parent's name in front, which ends with the root first.
  for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = t->gameObject().name() + "/" + path;
  return path;
}

bool ExpectFocus(ScriptRun&, const ScriptLine& l, std::string& error) {
  const auto& w = l.words;
  if (w.size() != 3 || (w[2] != "none" && (w[2].size() < 2 || w[2][0] != '@')))
    return Usage(l, "expect focus @REF|none", error);
  GameObject* focused = UiNavigator::focusedObject();
  std::string found = focused ? "'" + PathFrom(*focused) + "'" : "none";
  if (w[2] == "none") {
    if (!focused) return true;
    error = "expected no focused button, found " + found;
    return false;
  }
  GameObject* go = ScriptRunner::ResolveObject(w[2].substr(1), error);
  if (!go) return false;
  // Compares the objects themselves, so another button of the same name does not pass.
  if (focused == go) return true;
  error = "expected the focus on " + w[2] + ", found it on " + found;
  return false;
}

// Looked up by the second word of an `expect` line. Paired words share one function, which reads
// the word again to know which of the two is meant.
constexpr StepKind kExpectations[] = {
    {"scene", "expect scene NAME", ExpectScene},
    {"active", "expect active @REF", ExpectActive},
    {"inactive", "expect inactive @REF", ExpectActive},
    {"text", "expect text @REF \"TEXT\"", ExpectText},
    {"value", "expect value REF VALUE", ExpectValue},
    {"log", "expect log \"SUBSTRING\"", ExpectLog},
    {"interactable", "expect interactable @REF", ExpectInteractable},
    {"not-interactable", "expect not-interactable @REF", ExpectInteractable},
    {"link", "expect link \"URL\"", ExpectLink},
    {"focus", "expect focus @REF|none", ExpectFocus},
};

bool Expect(ScriptRun& run, const ScriptLine& l, std::string& error) {
  // A known word returns from inside the loop with its own result; what comes after handles a
  // missing or unknown one.
  if (l.words.size() >= 2)
    for (const StepKind& e : kExpectations)
      if (e.command == l.words[1]) return e.run(run, l, error);
  if (l.words.size() < 2) return Usage(l, "expect scene|active|inactive|interactable|not-interactable|text|value|log|link|focus ...", error);
  error = "unknown expectation '" + l.words[1] + "'";
  return false;
}

// Searched before the steps registered with Automation, so a name in this table wins. FramesAhead
// and IsKeyStep compare command names themselves: a new step that only waits or moves keys has to
// be added there too, or keys will not be moved across it.
constexpr StepKind kSteps[] = {
    {"wait", "wait SECONDS | wait until SUBJECT QUANTITY CONDITION [max SECONDS]", Wait},
    {"frames", "frames N", Frames},
    {"tap", "tap X Y | tap @REF", Tap},
    {"swipe", "swipe X1 Y1 X2 Y2 [FRAMES] | swipe @REF DX DY [FRAMES]", Swipe},
    {"press", "press Type.Method [ARG]", Press},
    {"key", "key NAME", Key},
    {"hold", "hold KEY [KEY...]", HoldOrRelease},
    {"release", "release KEY [KEY...]", HoldOrRelease},
    {"focus", "focus lost|gained", Focus},
    {"expect", "expect scene|active|inactive|text|value|log|interactable|not-interactable|link|focus ...", Expect},
    {"screenshot", "screenshot FILE", Screenshot},
};

std::string StepNames() {
  std::string out;
  for (const StepKind& s : kSteps) out += (out.empty() ? "" : ", ") + std::string(s.command);
  // A registered step is known here by its usage text, whose first word is its name.
  for (const std::string& u : Automation::ScriptStepUsages()) out += ", " + u.substr(0, u.find(' '));
  return out;
}

/// The keys a key step names, each one the engine knows; else the error names the spellings.
bool CheckKeys(const ScriptLine& line, std::string& error) {
  // Starts after the command. A `hold` without any key passes this check and fails with its usage
  // when it runs.
  for (size_t i = 1; i < line.words.size(); ++i) {
    const std::string& key = line.words[i];
    if (IsKeyName(key)) continue;
    std::string like = KeyNameLike(key);
    error = "unknown key '" + key + "'" + (like.empty() ? "" : " (did you mean \"" + like + "\"?)") +
            "; keys are named " + KeyNameSummary() + " (a name with a space in quotes)";
    return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ScriptRunner::StepUsages() {
  std::vector<std::string> out;
  // Covers the table of this runner only, not the steps registered with Automation.
  for (const StepKind& s : kSteps) out.emplace_back(s.usage);
  return out;
}

ScriptResult ScriptRunner::RunFile(const std::string& path) {
  std::string err;
  auto text = File::ReadAllText(path, &err, kMaxScriptBytes);
  if (!text) return {false, 0, "cannot read script " + path + ": " + err};
  return Run(*text, path);
}

ScriptResult ScriptRunner::Run(const std::string& text, const std::string& label) {
  ScriptRun run(h_);
  auto fail = [&](int line, const std::string& error) {
    return ScriptResult{false, line, label + ":" + std::to_string(line) + ": " + error};
  };
  const float jitter = std::clamp(options_.keyJitter, 0.0f, kMaxKeyJitter);
  // Turned into whole frames, rounded to the nearest: a jitter of 0.05 s, where the limit allows
  // it, is 3 frames. Less than half a frame becomes 0 and switches the shifting off.
  run.jitterFrames = static_cast<int>(std::lround(jitter / Harness::kFrame));
  run.reactionFrames = static_cast<int>(
      std::lround(std::clamp(options_.reactionSeconds, 0.0f, kMaxReactionSeconds) / Harness::kFrame));
  // The whole script is read first: a quoting slip or an unknown key fails it before it
  // plays, and a key can be placed ahead of its step.
  uint64_t keyNumber = 0;
  size_t start = 0;
  // The bound includes the end of the text, so an empty text or one that ends in a newline yields
  // a last empty line, which adds no step.
  for (int lineNo = 1; start <= text.size(); ++lineNo) {
    size_t nl = text.find('\n', start);
    ScriptLine line;
    line.number = lineNo;
    line.text = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    std::string error;
    line.words = SplitScriptLine(line.text, error);
    if (!error.empty()) return fail(lineNo, error);
    if (!line.words.empty()) {
      UntilCondition until;
      // Parsed here only to find errors early; the result is dropped and WaitUntil reads the line
      // again.
      if (line.words[0] == "wait" && line.words.size() >= 2 && line.words[1] == "until" &&
          !ParseUntil(line, until, error))
        return fail(lineNo, error);
      if (IsKeyStep(line.words[0])) {
        if (!CheckKeys(line, error)) return fail(lineNo, error);
        // The key number runs on through the whole script, so each key gets a shift of its own and
        // the same seed gives the same shifts. Adding a key changes the shifts of those after it.
        for (size_t k = 1; k < line.words.size(); ++k)
          line.keyShifts.push_back(run.jitterFrames ? KeyShift(h_.seed(), keyNumber++, run.jitterFrames) : 0);
      }
      run.lines.push_back(std::move(line));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // A script that checks nothing has not passed.
  if (run.lines.empty()) return {false, 0, label + ": the script holds no step"};
  // One entry for each step, sized before the first runs, because PlaceKeysAhead marks steps
  // further down.
  run.keysPlaced.assign(run.lines.size(), false);
  for (run.at = 0; run.at < run.lines.size(); ++run.at) {
    const ScriptLine& line = run.lines[run.at];
    const std::string& cmd = line.words[0];
    std::string error;
    bool ok;
    auto own = std::find_if(std::begin(kSteps), std::end(kSteps), [&](const StepKind& s) { return s.command == cmd; });
    if (own != std::end(kSteps)) {
      ok = own->run(run, line, error);
    } else if (const Automation::StepHandler* handler = Automation::FindScriptStep(cmd)) {
      Automation::StepContext context;
      // Registered steps get frames and objects through these callbacks, so they move the same
      // clock and resolve references by the same rules as the steps here.
      context.stepFrames = [this](int frames) { h_.Step(frames); };
      context.resolveObject = [](const std::string& ref, std::string& err) { return ResolveObject(ref, err); };
      ok = (*handler)(line.words, context, error);
    } else {
      ok = false;
      error = "unknown step '" + cmd + "' (steps: " + StepNames() + ")";
    }
    if (!ok) return fail(line.number, error);
    // Tested after each step that succeeded. The steps left are not played, and the result is the
    // same as for a script that reached its end.
    if (Application::quitRequested()) break;
  }
  return {};
}

}  // namespace eng

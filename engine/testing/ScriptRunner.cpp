/*
 * Plays a text script against the harness, one step per line, and stops at the first line that
 * fails. Run cuts the text into lines, SplitScriptLine turns a line into words, and Step picks the
 * action from the first word: it injects input, steps frames or checks state. Steps that name an
 * object go through ResolveObject, while value checks go through ReadValue, which reads a
 * reflected field as JSON and walks into it. Failures travel upwards as a false or empty result
 * plus a message in `error`, and Run puts the label and line number in front.
 */
#include "engine/testing/ScriptRunner.h"

#include <charconv>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/File.h"
#include "engine/core/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace eng {

// Blank lines and pure comment lines give no words and leave `error` untouched, so the caller has
// to look at `error` to tell them from a failure. Quotes and '#' are special only where a word
// starts: a#b is one word, and ["a","b"] without spaces keeps its quotes. Text right after a
// closing quote starts a new word, and "" gives an empty word.
std::vector<std::string> SplitScriptLine(const std::string& line, std::string& error) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;  // comment to the end of the line
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        // A backslash inside quotes takes the next character as it is, so \" is a quote and \n is
        // the letter n, not a line break. This has to come before the test for the closing quote,
        // or \" would end the text.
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

// The whole word must be a finite number: "1.5s", "+3", "inf" and "nan" are all refused. `out` may
// already be overwritten when this returns false, as with "1.5s", so callers must not use it then.
bool ParseFloat(const std::string& s, float& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Takes whole decimal integers: "3.0" stops at the point and fails, and a value too large for int
// fails instead of wrapping.
bool ParseInt(const std::string& s, int& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// The live instance of a type: a registered singleton/record provider, or the only live
/// component of that type.
Instance FindInstance(const std::string& typeName, const TypeInfo*& type, std::string& error) {
  type = TypeRegistry::Find(typeName);
  if (!type) {
    error = "unknown type '" + typeName + "'";
    return nullptr;
  }
  // A registered instance wins, so the scene is not searched and several live components cannot
  // make the name ambiguous.
  if (Instance inst = TypeRegistry::FindInstance(typeName)) return inst;
  if (!type->isComponent) {
    error = "no live " + typeName;
    return nullptr;
  }
  // The search goes on after a first match because the count decides: with two matches, picking
  // one would make the script depend on object order. Components about to be destroyed are left
  // out, so a replaced one does not count beside its successor.
  Component* found = nullptr;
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

// Empty parts are kept: "A..b" gives "A", "" and "b", and an empty string gives one empty part, so
// the result holds at least one element.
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

// Writes object references as scene paths, which a script can spell out. A component gives the
// path of its game object, so both kinds of reference compare alike, and a null reference becomes
// JSON null.
WriteContext PathWriter() {
  WriteContext ctx;
  ctx.writeRef = [](const Object* o) -> Json {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return go->Path();
    if (auto* c = dynamic_cast<const Component*>(o)) return c->gameObject().Path();
    return nullptr;
  };
  return ctx;
}

bool ValuesMatch(const Json& found, const Json& expected) {
  if (found.is_number() && expected.is_number())
    return std::fabs(found.get<double>() - expected.get<double>()) <=
           1e-4 * std::max(1.0, std::fabs(expected.get<double>()));
  // The script's word 12 has been parsed into a number, so for a field holding the string "12" it
  // is turned back into text before comparing.
  if (found.is_string() && !expected.is_string()) return found.get<std::string>() == expected.dump();
  return found == expected;
}

}  // namespace

// Reads Type.field or @OBJECT:Type.field, with further dotted parts leading into the value. In
// "@Hud:Bag.items.2.name" the object is "Hud", the type "Bag" and the field "items"; then element
// 2 is taken from the array and "name" from that element. Without an object, FindInstance must
// find a single live instance.
std::optional<Json> ScriptRunner::ReadValue(const std::string& ref, std::string& error) {
  Instance instance;
  const TypeInfo* type = nullptr;
  std::string rest = ref;
  if (!ref.empty() && ref[0] == '@') {
    size_t colon = ref.find(':');
    if (colon == std::string::npos) {
      error = "expected @OBJECT:Type.field";
      return std::nullopt;
    }
    GameObject* go = ResolveObject(ref.substr(1, colon - 1), error);
    if (!go) return std::nullopt;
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
  // The whole field is serialized first and then narrowed part by part, so the error below can
  // show the value at the level where the lookup failed.
  f->write(instance, v, PathWriter());
  for (size_t i = 2; i < parts.size(); ++i) {
    int index;
    if (v.is_array() && ParseInt(parts[i], index) && index >= 0 && index < static_cast<int>(v.size())) {
      // The element is copied out before `v` is replaced, because it lives inside `v`.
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
  // "Board.cells[3]/Icon" splits into type "Board", field "cells", index 3 and the rest "Icon".
  // The dot must come before the first slash, and the first part must be a registered type.
  // Otherwise the text is an ordinary path or name, so an object called "Door.001" can still be
  // found.
  size_t slash = ref.find('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot < slash)) {
    std::string typeName = ref.substr(0, dot);
    if (TypeRegistry::Find(typeName)) {
      std::string below = slash == std::string::npos ? "" : ref.substr(slash + 1);
      std::string field = ref.substr(dot + 1, slash == std::string::npos ? std::string::npos : slash - dot - 1);
      // Stays -1 when the reference has no [i].
      int index = -1;
      if (size_t b = field.find('['); b != std::string::npos && field.back() == ']') {
        if (!ParseInt(field.substr(b + 1, field.size() - b - 2), index)) {
          error = "bad index in @" + ref;
          return nullptr;
        }
        field = field.substr(0, b);
      }
      // From here on the reference is settled as a type's field: a failure returns at once and
      // does not fall back to an object of the same name.
      const TypeInfo* type = nullptr;
      Instance inst = FindInstance(typeName, type, error);
      if (!inst) return nullptr;
      const FieldInfo* f = type->FindField(field);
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
      if (Transform* t = go->transform().Find(below)) return &t->gameObject();
      // A direct path is tried first. Only a single name is then searched for at greater depth; a
      // rest containing a slash must match as a path.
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

std::optional<Vec2> ScriptRunner::PointOf(const std::string& ref, std::string& error) {
  GameObject* go = ResolveObject(ref, error);
  if (!go) return std::nullopt;
  auto p = Automation::ScreenPointOf(*go);
  if (!p) error = "'" + go->name() + "' has no point on screen (no camera sees it, or no UI rect)";
  return p;
}

ScriptResult ScriptRunner::RunFile(const std::string& path) {
  std::string err;
  auto text = File::ReadAllText(path, &err, kMaxScriptBytes);
  if (!text) return {false, 0, "cannot read script " + path + ": " + err};
  return Run(*text, path);
}

ScriptResult ScriptRunner::Run(const std::string& text, const std::string& label) {
  size_t start = 0;
  int lineNo = 0;
  int steps = 0;
  // With <=, text ending in a line break gets one more, empty pass, which holds no words and does
  // no harm. Empty text also gets one pass and then fails the step count below.
  while (start <= text.size()) {
    size_t nl = text.find('\n', start);
    std::string line = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // Blank and comment lines are counted too, so the reported number matches the script as an
    // editor shows it.
    ++lineNo;
    std::string error;
    auto words = SplitScriptLine(line, error);
    if (!error.empty()) return {false, lineNo, label + ":" + std::to_string(lineNo) + ": " + error};
    if (!words.empty()) {
      ++steps;
      if (!Step(words, line, error)) return {false, lineNo, label + ":" + std::to_string(lineNo) + ": " + error};
    }
    // A quit request ends the script after the current line; later steps are not run, and that is
    // no failure.
    if (Application::quitRequested()) break;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  // A script that checks nothing has not passed.
  if (steps == 0) return {false, 0, label + ": the script holds no step"};
  return {};
}

// `w` must hold at least one word, which Run ensures. `line` is the raw text, used for messages. A
// step that returns false has put its reason in `error`.
bool ScriptRunner::Step(const std::vector<std::string>& w, const std::string& line, std::string& error) {
  const std::string& cmd = w[0];
  auto usage = [&](const char* form) {
    error = "expected '" + std::string(form) + "', got '" + line + "'";
    return false;
  };
  if (cmd == "wait") {
    float s;
    if (w.size() != 2 || !ParseFloat(w[1], s) || s < 0) return usage("wait SECONDS");
    if (s > kMaxWaitSeconds) {
      error = "wait " + w[1] + " is longer than " + std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds";
      return false;
    }
    // Rounds up to whole frames: wait 0.02 is 1.2 frames and steps 2, while wait 0 steps none.
    h_.RunSeconds(s);
    return true;
  }
  if (cmd == "frames") {
    int n;
    if (w.size() != 2 || !ParseInt(w[1], n) || n < 0) return usage("frames N");
    if (n > kMaxFrames) {
      error = "frames " + w[1] + " is more than " + std::to_string(kMaxFrames) + " frames";
      return false;
    }
    h_.Step(n);
    return true;
  }
  if (cmd == "tap") {
    Vec2 p;
    if (w.size() == 2 && w[1].size() > 1 && w[1][0] == '@') {
      auto pt = PointOf(w[1].substr(1), error);
      if (!pt) return false;
      p = *pt;
    } else if (w.size() != 3 || !ParseFloat(w[1], p.x) || !ParseFloat(w[2], p.y)) {
      return usage("tap X Y | tap @REF");
    }
    // Takes two frames, one with the button down and one after its release.
    h_.Tap(p);
    return true;
  }
  if (cmd == "swipe") {
    Vec2 from, to;
    int frames = 6;
    if (w.size() >= 2 && w[1].size() > 1 && w[1][0] == '@') {
      Vec2 d;
      if ((w.size() != 4 && w.size() != 5) || !ParseFloat(w[2], d.x) || !ParseFloat(w[3], d.y) ||
          (w.size() == 5 && (!ParseInt(w[4], frames) || frames < 1 || frames > kMaxFrames)))
        return usage("swipe @REF DX DY [FRAMES]");
      auto pt = PointOf(w[1].substr(1), error);
      if (!pt) return false;
      from = *pt;
      to = from + d;
    } else {
      if ((w.size() != 5 && w.size() != 6) || !ParseFloat(w[1], from.x) || !ParseFloat(w[2], from.y) ||
          !ParseFloat(w[3], to.x) || !ParseFloat(w[4], to.y) ||
          (w.size() == 6 && (!ParseInt(w[5], frames) || frames < 1 || frames > kMaxFrames)))
        return usage("swipe X1 Y1 X2 Y2 [FRAMES]");
    }
    h_.Swipe(from, to, frames);
    return true;
  }
  if (cmd == "press") {
    // The word count is tested first, so w[1] is not touched when the step has no argument.
    if ((w.size() != 2 && w.size() != 3) || w[1].find('.') == std::string::npos)
      return usage("press Type.Method [ARG]");
    std::string type = w[1].substr(0, w[1].find('.'));
    std::string method = w[1].substr(w[1].find('.') + 1);
    // The method is not called directly: the button bound to it is located and tapped, so the
    // press takes the same input path as a player's. A null argument means the script gave no ARG.
    auto p = Automation::FindBinding(type, method, w.size() == 3 ? &w[2] : nullptr);
    if (!p) {
      error = "no interactable button on screen calls " + w[1] + (w.size() == 3 ? " with " + w[2] : "");
      return false;
    }
    h_.Tap(*p);
    return true;
  }
  if (cmd == "hold" || cmd == "release") {
    if (w.size() < 2) return usage(cmd == "hold" ? "hold KEY [KEY...]" : "release KEY [KEY...]");
    // Steps no frame, so the keys listed here change together in the next frame that runs. Held
    // keys stay down until released, and key names are not checked.
    for (size_t i = 1; i < w.size(); ++i) h_.HoldKey(w[i], cmd == "hold");
    return true;
  }
  if (cmd == "focus") {
    if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained")) return usage("focus lost|gained");
    h_.SetFocus(w[1] == "gained");
    return true;
  }
  if (cmd == "key") {
    if (w.size() != 2) return usage("key NAME");
    // Ends by releasing the key, so a key held by an earlier "hold" is up afterwards.
    h_.PressKey(w[1]);
    return true;
  }
  if (cmd == "screenshot") {
    if (w.size() != 2) return usage("screenshot FILE");
    return Automation::Screenshot(w[1], error);
  }
  // No expectation steps a frame. Each judges the state the earlier steps left, so an effect that
  // needs time needs a "wait" or "frames" before it.
  if (cmd == "expect") {
    if (w.size() < 2) return usage("expect scene|active|inactive|interactable|not-interactable|text|value|log|link ...");
    const std::string& what = w[1];
    if (what == "scene") {
      if (w.size() != 3) return usage("expect scene NAME");
      std::string found = SceneManager::GetActiveScene().name();
      if (found != w[2]) {
        error = "expected scene '" + w[2] + "', found '" + found + "'";
        return false;
      }
      return true;
    }
    if (what == "active" || what == "inactive") {
      if (w.size() != 3 || w[2].size() < 2 || w[2][0] != '@') return usage("expect active|inactive @REF");
      GameObject* go = ResolveObject(w[2].substr(1), error);
      // The object must exist for "inactive" as well: a missing one fails the step instead of
      // counting as inactive.
      if (!go) return false;
      bool want = what == "active";
      if (go->activeInHierarchy() != want) {
        error = "expected " + w[2] + " " + what + ", found it " + (go->activeInHierarchy() ? "active" : "inactive");
        return false;
      }
      return true;
    }
    if (what == "interactable" || what == "not-interactable") {
      if (w.size() != 3 || w[2].size() < 2 || w[2][0] != '@') return usage("expect interactable|not-interactable @REF");
      GameObject* go = ResolveObject(w[2].substr(1), error);
      if (!go) return false;
      // A button, slider or other control: a component with an "interactable" switch.
      const Component* control = nullptr;
      bool on = false;
      // The first live component with an "interactable" field decides. It counts as on only if
      // that field is true and the component is active and enabled, so a set switch on a disabled
      // control reads as not interactable.
      for (auto& c : go->components()) {
        const FieldInfo* f = c->Type().FindField("interactable");
        if (!f || c->IsDestroyPending()) continue;
        Json v;
        f->write(c.get(), v, {});
        control = c.get();
        on = v.is_boolean() && v.get<bool>() && c->isActiveAndEnabled();
        break;
      }
      if (!control) {
        error = "'" + go->name() + "' has no button or other control";
        return false;
      }
      bool want = what == "interactable";
      if (on != want) {
        error = "expected " + w[2] + " " + what + ", found it " + (on ? "interactable" : "not interactable");
        return false;
      }
      return true;
    }
    if (what == "link") {
      if (w.size() != 3) return usage("expect link \"URL\"");
      const std::string& found = Application::lastOpenedURL();
      if (found != w[2]) {
        error = "expected the last opened link \"" + w[2] + "\", found " + (found.empty() ? "none" : "\"" + found + "\"");
        return false;
      }
      return true;
    }
    if (what == "text") {
      if (w.size() != 4 || w[2].size() < 2 || w[2][0] != '@') return usage("expect text @REF \"TEXT\"");
      GameObject* go = ResolveObject(w[2].substr(1), error);
      if (!go) return false;
      auto t = Automation::TextOf(*go);
      if (!t) {
        error = "'" + go->name() + "' shows no text";
        return false;
      }
      // The match is exact, including case and spaces. Text with spaces needs quotes in the
      // script, or the word count above is wrong.
      if (*t != w[3]) {
        error = "expected text \"" + w[3] + "\" on " + w[2] + ", found \"" + *t + "\"";
        return false;
      }
      return true;
    }
    if (what == "value") {
      if (w.size() != 4) return usage("expect value REF VALUE");
      auto v = ReadValue(w[2], error);
      if (!v) return false;
      Json expected;
      // A word that is valid JSON is taken as such, so 3 is a number and true a boolean; anything
      // else, such as Idle, is compared as plain text. The script's outer quotes are already gone
      // here, so "3" arrives as a number too.
      try {
        expected = Json::parse(w[3]);
      } catch (...) {
        expected = w[3];
      }
      if (!ValuesMatch(*v, expected)) {
        error = "expected " + w[2] + " = " + w[3] + ", found " + v->dump();
        return false;
      }
      return true;
    }
    if (what == "log") {
      if (w.size() != 3) return usage("expect log \"SUBSTRING\"");
      // Searches the log captured so far, not just the last step's lines, so a message from an
      // earlier step also satisfies it.
      if (!h_.LogContains(w[2])) {
        error = "expected a log line containing \"" + w[2] + "\", found none among " +
                std::to_string(h_.log().size()) + " lines";
        return false;
      }
      return true;
    }
    error = "unknown expectation '" + what + "'";
    return false;
  }
  // Registered steps are looked up last, so a built-in name takes precedence over a handler of the
  // same name. The handler gets the words including the step name, and its frames are not held to
  // kMaxFrames.
  if (const Automation::StepHandler* handler = Automation::FindScriptStep(cmd)) {
    Automation::StepContext context;
    // Captures this runner, so the callback must not be used after the runner is gone.
    context.stepFrames = [this](int frames) { h_.Step(frames); };
    context.resolveObject = [](const std::string& ref, std::string& err) { return ResolveObject(ref, err); };
    return (*handler)(w, context, error);
  }
  error = "unknown step '" + cmd + "'";
  return false;
}

}  // namespace eng

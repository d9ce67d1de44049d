/*
 * Drives registered types through the reflection layer: fields become a JSON document or direct
 * text, JSON is read back into objects, and values of the wrong kind are turned down. The tests on
 * plain records call RegisterTypes first, because TypeOf needs the descriptions it builds and a
 * test may be run alone. The last test registers a component instead and follows its fields
 * through scene loading, a delayed call, a copy, a write and a script lookup.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRunner.h"

namespace eng::test {
namespace {

enum class Kind { Car = 0, Bike = 1 };

struct Wheel {
  static constexpr bool kIsRecord = true;
  float radius = 0.5f;
  bool locked = true;
};

struct Garage {
  static constexpr bool kIsRecord = true;
  int coins = 0;
  float ratio = 0.1f;
  std::string owner = "none";
  Kind kind = Kind::Car;
  Vec3 spot{1, 2, 3};
  std::vector<Wheel> wheels;
  std::vector<int> levels;
};

// The Field calls follow declaration order, and the exact text expected by the first test has its
// keys in that order. Several tests call this in one process, so registering the same types again
// has to work.
void RegisterTypes() {
  RegisterRecord<Wheel>("Wheel").Field("radius", &Wheel::radius).Field("locked", &Wheel::locked);
  RegisterRecord<Garage>("Garage")
      .Field("coins", &Garage::coins)
      .Field("ratio", &Garage::ratio)
      .Field("owner", &Garage::owner)
      .Field("kind", &Garage::kind)
      .Field("spot", &Garage::spot)
      .Field("wheels", &Garage::wheels)
      .Field("levels", &Garage::levels);
  RegisterEnum<Kind>({{"Car", 0}, {"Bike", 1}});
}

TEST(Reflection, WritesFieldsInOrderAndReadsThemBack) {
  RegisterTypes();
  Garage g;
  g.coins = 250;
  g.kind = Kind::Bike;
  // The second wheel is built from its member defaults, 0.5 and true. Both appear in the expected
  // text, so a record's Write does not leave out default values.
  g.wheels = {{0.25f, false}, {}};
  g.levels = {1, 2, 3};
  Json j = TypeOf<Garage>().Write(&g);
  // Widened to double, 0.1f would print as 0.10000000149011612. Expecting plain 0.1 pins down that
  // floats are written in their short form.
  EXPECT_EQ(j.dump(),
            R"({"coins":250,"ratio":0.1,"owner":"none","kind":1,"spot":[1.0,2.0,3.0],)"
            R"("wheels":[{"radius":0.25,"locked":false},{"radius":0.5,"locked":true}],"levels":[1,2,3]})");
  Garage back;
  ReadContext ctx;
  ASSERT_TRUE(TypeOf<Garage>().Read(&back, Json::parse(j.dump()), ctx)) << ctx.error;
  // Garage has no equality operator, so the two objects are compared through their documents.
  EXPECT_EQ(TypeOf<Garage>().Write(&back), j);
}

TEST(Reflection, TextWrittenStraightFromTheFieldsIsTheDocumentsText) {
  RegisterTypes();
  // The literal is split before "fer" because f and e are hex digits and would be swallowed by the
  // \xa4 escape. The \xff\xfe entry is not valid UTF-8; dump would throw on it without the replace
  // handler, and WriteText must give the same replacement text.
  const char* owners[] = {"none", "", "say \"hi\"", "back\\slash", "tab\tnew\nline", "\x01\x1f", "\x7f",
                          "\xc3\x96ko-K\xc3\xa4" "fer", "torn \xff\xfe text", "\xf0\x9f\x9a\x97 car"};
  for (const char* owner : owners)
    for (bool full : {false, true})
      for (int indent : {2, 4, 40}) {  // 40: lines deeper than the prepared indent
        Garage g;
        g.owner = owner;
        if (full) {
          g.coins = -7;
          g.ratio = 1.0f / 3;
          g.wheels = {{0.25f, false}, {}};
          g.levels = {1, -2, 2147483647};
        }
        EXPECT_EQ(TypeOf<Garage>().WriteText(&g, indent),
                  TypeOf<Garage>().Write(&g).dump(indent, ' ', false, Json::error_handler_t::replace))
            << owner << (full ? " with lists" : "") << ", indent " << indent;
      }
}

TEST(Reflection, MissingKeysKeepDefaultsUnknownKeysAreIgnoredWrongKindsFail) {
  RegisterTypes();
  Garage g;
  ReadContext ctx;
  ASSERT_TRUE(TypeOf<Garage>().Read(&g, Json::parse(R"({"coins": 5, "extra": true, "kind": "Bike"})"), ctx));
  EXPECT_EQ(g.coins, 5);
  EXPECT_EQ(g.owner, "none");
  EXPECT_EQ(g.kind, Kind::Bike);

  // 4294967296 is 2^32, which would wrap to 0 in a 32-bit int, so an unchecked cast would pass
  // unnoticed. 1.5 must likewise fail rather than be cut to 1.
  for (const char* bad : {R"({"coins": "many"})", R"({"coins": 1.5})", R"({"wheels": [{"radius": "big"}]})",
                          R"({"levels": {"a": 1}})", R"({"coins": 4294967296})", R"({"levels": [1, -9999999999]})"}) {
    Garage x;
    ReadContext c;
    EXPECT_FALSE(TypeOf<Garage>().Read(&x, Json::parse(bad), c)) << bad;
    EXPECT_NE(c.error.find("Garage."), std::string::npos) << c.error;
  }
}

/// A base that comes before Component in the layout, so a Scored is not where its Component is.
struct Tally {
  // The virtual destructor and the four doubles push the Component part away from the start of a
  // Scored. Treating a Component address as the Scored address without adjusting it would reach
  // the wrong memory.
  virtual ~Tally() = default;
  double history[4] = {1, 2, 3, 4};
};

class Scored : public Tally, public Component {
 public:
  int points = 0;
  Ref<GameObject> rival;
  void Add() { points += 10; }
  static void Reflect(TypeBuilder<Scored>& t) {
    t.Field("points", &Scored::points).Field("rival", &Scored::rival).Method("Add", &Scored::Add);
  }
};

TEST(Reflection, AComponentWithASecondBaseIsReadAtItsOwnAddress) {
  RegisterComponent<Scored>("Scored");
  Harness h;
  std::string error;
  Json doc = Json::parse(R"({"objects": [{"name": "Rival"},
      {"name": "Player", "components": [{"type": "Scored", "points": 5, "rival": "Rival"}]}]})");
  h.AddScene("Match", [&](Scene& s) { return SceneLoader::LoadSceneJson(doc, "match.json", s, &error); });
  ASSERT_TRUE(h.LoadScene("Match")) << error;
  auto* scored = GameObject::Find("Player")->GetComponent<Scored>();
  ASSERT_TRUE(scored);
  EXPECT_EQ(scored->points, 5);
  EXPECT_EQ(scored->rival.Get(), GameObject::Find("Rival"));
  EXPECT_EQ(scored->history[0], 1.0) << "the other base is untouched";

  // Delayed calls, copies, writes and scripts reach the same fields.
  scored->Invoke("Add", 0.1f);
  // Running 0.2 s passes the 0.1 s delay, and Add runs once: 5 + 10 = 15.
  h.RunSeconds(0.2);
  EXPECT_EQ(scored->points, 15);
  Scored* copy = GameObject::Instantiate(scored, {}, Quat::Identity());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->points, 15);
  EXPECT_EQ(copy->Type().Write(copy)["points"], 15);
  EXPECT_EQ(copy->history[3], 4.0);
  // The copy is destroyed and a step run before the script lookup, which names only the type, so
  // the loaded object is the one meant to answer.
  GameObject::Destroy(&copy->gameObject());
  h.Step(1);
  auto value = ScriptRunner::ReadValue("Scored.points", error);
  ASSERT_TRUE(value) << error;
  EXPECT_EQ(*value, 15);
}

}  // namespace
}  // namespace eng::test

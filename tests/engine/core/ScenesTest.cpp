/*
 * Takes scenes from JSON files to live objects and back, covering references, event bindings,
 * prefabs and their overrides, error messages, formatting and scene switching. The fixture points
 * the assets path at a scratch folder and registers Panel; a test then writes its files, adds them
 * to the harness under scene names, loads one and inspects the objects. Files have to be written
 * before the load that reads them. The async tests build their scenes in code instead, and step
 * the harness to move the load and its waiting coroutines along.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/EventList.h"
#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/testing/Harness.h"

namespace eng::test {
namespace {
namespace fs = std::filesystem;

// Offers one field of each kind the loader has to handle: a reference, a list of references, an
// event list and text. The hits counter is not registered as a field, so it changes only through
// Hit and never appears in a written scene.
class Panel : public Component {
 public:
  Ref<GameObject> target;
  std::vector<Ref<GameObject>> templates;
  EventList onClick;
  std::string label;
  int hits = 0;
  void Hit() { ++hits; }
  void Say(std::string s) { label = s; }
};

/// A scratch assets folder with scene and prefab files written by the test.
class SceneFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterComponent<Panel>("Panel")
        .Field("target", &Panel::target)
        .Field("templates", &Panel::templates)
        .Field("onClick", &Panel::onClick)
        .Field("label", &Panel::label)
        .Method("Hit", &Panel::Hit)
        .Method("Say", &Panel::Say);
    // The assets path is shared by the whole process, so the old value is kept before it is
    // replaced and TearDown can put it back for later tests.
    oldAssets = Application::assetsPath();
    dir = fs::path(h.dataDir()) / "assets";
    // Both folders must exist before Write is used, since an ofstream does not create directories
    // and would drop the text without an error.
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "prefabs");
    Application::SetAssetsPath(dir.string());
  }
  void TearDown() override { Application::SetAssetsPath(oldAssets); }
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line can load it.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  Harness h;
  std::string oldAssets;
  fs::path dir;
};

TEST_F(SceneFiles, LoadsObjectsReferencesBindingsAndPrefabs) {
  // This prefab wraps its root in an "object" key, while prefabs in later tests put the root at
  // the top level; both forms load.
  Write("prefabs/Crate.json", R"({"object": {"name": "Crate", "tag": "Hurdle",
      "children": [{"name": "Lid", "position": [0, 1, 0]}]}})");
  // Button refers to Canvas/Hidden and to #hid, the same object by path and by id, and that object
  // comes later in the file. References can therefore be resolved only once the objects exist, not
  // while Button is being read.
  Write("scenes/Main.json", R"({
    "orientation": "Portrait",
    "objects": [
      {"name": "Canvas", "children": [
        {"name": "Button", "components": [
          {"type": "Panel", "label": "x", "target": "Canvas/Hidden",
           "templates": [{"prefab": "Crate"}],
           "onClick": [{"target": "Canvas/Button", "component": "Panel", "method": "Say", "argument": "clicked"},
                       {"target": "#hid", "component": "Panel", "method": "Hit"}]}]},
        {"name": "Hidden", "id": "hid", "active": false, "components": [{"type": "Panel"}]}
      ]},
      {"name": "Box", "prefab": "Crate", "position": [3, 0, 0]}
    ]})");
  h.AddSceneFile("Main", "Main.json");
  // The message checks for an empty log first, because back() on an empty container is undefined.
  ASSERT_TRUE(h.LoadScene("Main")) << (h.log().empty() ? "" : h.log().back().text);
  EXPECT_TRUE(Screen::portrait());
  GameObject* button = GameObject::Find("Canvas/Button");
  ASSERT_NE(button, nullptr);
  auto* panel = button->GetComponent<Panel>();
  GameObject* hidden = h.Find("Canvas/Hidden");
  EXPECT_EQ(panel->target.Get(), hidden);
  ASSERT_EQ(panel->templates.size(), 1u);
  EXPECT_FALSE(panel->templates[0]->activeInHierarchy()) << "templates never run";
  // A prefab named in a field is built in the engine's separate templates scene, which keeps it
  // out of the active scene while still giving the field an object to refer to.
  EXPECT_EQ(panel->templates[0]->scene(), &h.engine().templates());
  GameObject* box = GameObject::Find("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->tag(), "Hurdle");
  // Lid sits 1 above the crate's root, and the instance moves that root only along x, so the world
  // height stays 0 + 1 = 1.
  EXPECT_NEAR(box->transform().GetChild(0)->position().y, 1, 1e-5);
  EXPECT_NEAR(box->transform().position().x, 3, 1e-5);
  // One Invoke runs both bindings: Say receives the argument stored in the file, and Hit is called
  // on the inactive object.
  panel->onClick.Invoke();
  EXPECT_EQ(panel->label, "clicked");
  EXPECT_EQ(hidden->GetComponent<Panel>()->hits, 1) << "bound calls reach inactive targets too";
}

// Goes round the loop once more than a plain load: file to objects to first, then first to objects
// to second. Equal texts mean that nothing the writer puts out is lost or changed by the loader.
TEST_F(SceneFiles, AWrittenSceneLoadsBackToTheSameObjects) {
  Write("prefabs/Crate.json", R"({"object": {"name": "Crate"}})");
  Write("scenes/Round.json", R"({"objects": [
      {"name": "A", "tag": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [
        {"type": "Panel", "label": "hi", "target": "A/B", "templates": [{"prefab": "Crate"}],
         "onClick": [{"target": "A/B", "component": "Panel", "method": "Say", "argument": "x"}]}],
       "children": [{"name": "B", "active": false, "components": [{"type": "Panel", "enabled": false}]}]}]})");
  h.AddSceneFile("Round", "Round.json");
  ASSERT_TRUE(h.LoadScene("Round"));
  Json first = SceneLoader::WriteScene(SceneManager::GetActiveScene());
  Scene copy;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadSceneJson(first, "dump", copy, &error)) << error;
  // A fresh scene object that was never loaded: write it the same way and compare.
  Json second = Json::object();
  // The second document is put together by hand with just an "objects" key, so the comparison also
  // requires WriteScene to add no other key for this scene.
  Json objects = Json::array();
  for (GameObject* r : copy.rootObjects()) objects.push_back(SceneLoader::WriteObject(*r));
  second["objects"] = objects;
  EXPECT_EQ(first.dump(2), second.dump(2));
  // A reference has to be written as a path and a template as its prefab name, not as a copy of
  // the objects they lead to.
  EXPECT_NE(first.dump().find(R"("target":"A/B")"), std::string::npos) << first.dump();
  EXPECT_NE(first.dump().find(R"({"prefab":"Crate"})"), std::string::npos);
}

// Gives each faulty scene its own file name, so the logged line can be checked for the right file
// as well as the expected words. A case needs only a fragment of the message, which leaves the
// rest of the wording free to change.
TEST_F(SceneFiles, ErrorsNameTheFileTheObjectAndTheName) {
  struct Case {
    const char* scene;
    const char* expected;
  };
  // The last part of a "set" path can name a component or a child. Panel is a registered type, so
  // Lid/Panel is reported as a component missing from Lid, whereas Nope is not registered and
  // Lid/Nope is reported as a missing child.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})",
       "object 'A/B': unknown component type 'Nope'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Panel", "colour": 1}]}]})",
       "object 'A': unknown field 'colour' of component 'Panel'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Panel", "onClick":
          [{"target": "A", "component": "Panel", "method": "Fly"}]}]}]})",
       "unknown method 'Panel.Fly'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Panel", "target": "A/Missing"}]}]})",
       "no object at path 'A/Missing'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Panel", "label": 5}]}]})",
       "field 'Panel.label'"},
      {R"({"objects": [{"name": "A", "prefab": "Ghost"}]})", "Ghost.json"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "object 'A': unknown key 'colour'"},
      {R"({"objects": [{"name": "A", "prefab": "Crate", "set": {"Lid/Knob": {"active": false}}}]})",
       "object 'A': no child 'Lid/Knob'"},
      {R"({"objects": [{"name": "A", "prefab": "Crate", "set": {"Lid/Panel": {"label": "x"}}}]})",
       "object 'A/Lid': no component 'Panel'"},
      {R"({"objects": [{"name": "A", "prefab": "Crate", "set": {"Lid/Nope": {"label": "x"}}}]})",
       "object 'A': no child 'Lid/Nope'"},
      {R"({"objects": [{"name": "A", "prefab": "Crate", "set": {"Panel": {"colour": 1}}}]})",
       "object 'A': unknown field 'colour' of component 'Panel'"},
      {R"({"objects": [{"name": "A", "set": {"Lid": {}}}]})", "object 'A': 'set' changes the objects of a prefab"},
      {R"({"objects": [{"name": "A", "prefab": "Loop"}]})", "prefab 'Loop' contains or is based on itself"},
      {R"({"objects": [ )", "not valid JSON"},
  };
  Write("prefabs/Crate.json", R"({"name": "Crate", "components": [{"type": "Panel"}], "children": [{"name": "Lid"}]})");
  // Loop holds an instance of itself, so the loader must notice the cycle and report it instead of
  // nesting without end.
  Write("prefabs/Loop.json", R"({"name": "Loop", "children": [{"prefab": "Loop"}]})");
  int n = 0;
  for (const Case& c : cases) {
    std::string file = "Bad" + std::to_string(n++) + ".json";
    Write("scenes/" + file, c.scene);
    h.AddSceneFile(file, file);
    // Clearing the log first ensures that the line read below was produced by this case and not by
    // the one before.
    h.ClearLog();
    EXPECT_FALSE(h.LoadScene(file)) << c.scene;
    ASSERT_FALSE(h.log().empty());
    const std::string& line = h.log().back().text;
    EXPECT_NE(line.find(file), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
  }
}

// Values pass through up to four layers, Wheel, Car, LongCar and the scene, and the outer layer
// wins. The front wheel's label goes from "tyre" to "front" in the scene, while its z goes from 2
// in Car to 3 in LongCar and stays there, because the scene does not set it.
TEST_F(SceneFiles, InstancesSetFieldsByChildPathAddChildrenAndPrefabsBuildOnPrefabs) {
  // A wheel part, a car made of parts, and a long car based on the car.
  Write("prefabs/Wheel.json", R"({"name": "Wheel", "scale": [1, 2, 1], "components": [{"type": "Panel", "label": "tyre"}]})");
  // Inside a prefab the target path starts below the prefab's root, so Body/Front becomes
  // Car/Body/Front in the scene. A path given in the scene file starts at the scene's roots
  // instead, as Red/Body/Middle does.
  Write("prefabs/Car.json", R"({"name": "Car", "components": [{"type": "Panel", "label": "car", "target": "Body/Front"}],
      "children": [{"name": "Body", "children": [{"name": "Front", "prefab": "Wheel", "position": [0, 0, 2]},
                                                {"name": "Back", "prefab": "Wheel", "position": [0, 0, -2]}]}]})");
  // A "set" path ending at an object changes that object's keys, and one ending in a component
  // type changes that component's fields. "children" under "set" adds to the existing children, so
  // Body keeps Front and Back and gains Middle.
  Write("prefabs/LongCar.json", R"({"prefab": "Car", "name": "LongCar", "set": {
      "Body/Front": {"position": [0, 0, 3]},
      "Body/Back/Panel": {"label": "rear tyre"},
      "Body": {"children": [{"name": "Middle", "prefab": "Wheel"}]}}})");
  // The first entry has no name and takes Car from its prefab. Red can switch off Body/Middle only
  // because LongCar's own changes, which create Middle, are applied before those of the instance.
  Write("scenes/Park.json", R"({"objects": [
      {"prefab": "Car"},
      {"name": "Red", "prefab": "LongCar", "position": [5, 0, 0], "set": {
          "Panel": {"label": "red", "target": "Red/Body/Middle"},
          "Body/Middle": {"active": false},
          "Body/Front/Panel": {"label": "front", "enabled": false}},
       "children": [{"name": "Flag"}]}]})");
  h.AddSceneFile("Park", "Park.json");
  ASSERT_TRUE(h.LoadScene("Park")) << (h.log().empty() ? "" : h.log().back().text);

  GameObject* car = h.Find("Car");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->GetComponent<Panel>()->target.Get(), h.Find("Car/Body/Front")) << "references stay inside the copy";
  EXPECT_EQ(h.Find("Car/Body/Front")->GetComponent<Panel>()->label, "tyre");
  EXPECT_NEAR(h.Find("Car/Body/Front")->transform().localScale().y, 2, 1e-6) << "a nested part keeps its own values";
  EXPECT_EQ(h.Find("Car/Body/Middle"), nullptr) << "the variant's additions stay in the variant";

  GameObject* red = h.Find("Red");
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(red->GetComponent<Panel>()->label, "red");
  EXPECT_EQ(red->GetComponent<Panel>()->target.Get(), h.Find("Red/Body/Middle"));
  EXPECT_NEAR(h.Find("Red/Body/Front")->transform().localPosition().z, 3, 1e-6) << "set by the variant";
  auto* front = h.Find("Red/Body/Front")->GetComponent<Panel>();
  EXPECT_EQ(front->label, "front");
  EXPECT_FALSE(front->enabled());
  EXPECT_EQ(h.Find("Red/Body/Back")->GetComponent<Panel>()->label, "rear tyre");
  EXPECT_FALSE(h.Find("Red/Body/Middle")->activeSelf());
  EXPECT_NE(h.Find("Red/Flag"), nullptr);
  EXPECT_NEAR(red->transform().position().x, 5, 1e-6);
}

// Pins the exact text of written files, so a change to spacing, key order or line breaking shows
// up here. Rotation, scale and the fields of the second Panel are at their defaults and must be
// absent, leaving that Panel with just its type.
TEST_F(SceneFiles, WrittenFilesLeaveOutDefaultsAndKeepShortArraysOnOneLine) {
  Write("scenes/Few.json", R"({"objects": [{"name": "A", "position": [1, 0, 0], "components": [
      {"type": "Panel", "label": "hi"}, {"type": "Panel"}]}]})");
  h.AddSceneFile("Few", "Few.json");
  ASSERT_TRUE(h.LoadScene("Few"));
  std::string text = SceneLoader::Format(SceneLoader::WriteScene(SceneManager::GetActiveScene()));
  EXPECT_EQ(text, R"({
  "objects": [
    {
      "name": "A",
      "position": [1, 0, 0],
      "components": [{"type": "Panel", "label": "hi"}, {"type": "Panel"}]
    }
  ]
}
)");
  // Written on one line this object would be too long, so it is broken at its keys, while values
  // that fit, even nested lists of objects, stay whole. The keys come out in the order they were
  // given.
  Json big = Json::parse(R"({"objects": [{"name": "Long enough to wrap", "position": [1, 2, 3], "rotation": [0, 90, 0],
      "scale": [2, 2, 2], "children": [{"name": "Child"}], "components": [{"type": "Panel", "label": "a label"}]}]})");
  EXPECT_EQ(SceneLoader::Format(big), R"({
  "objects": [
    {
      "name": "Long enough to wrap",
      "position": [1, 2, 3],
      "rotation": [0, 90, 0],
      "scale": [2, 2, 2],
      "children": [{"name": "Child"}],
      "components": [{"type": "Panel", "label": "a label"}]
    }
  ]
}
)");
  // A list of numbers too long for a line fills its lines instead of taking one per number.
  Json curve = {{"curve", Json::array()}};
  // Multiples of 0.25 are exact in binary, so no rounding digits disturb the expected text, and
  // whole values print without a decimal point. The second row is 98 characters wide with its
  // indent; adding 9.5 and its comma would take it to 103, so it moves to the next row.
  for (int i = 0; i < 40; ++i) curve["curve"].push_back(i * 0.25);
  EXPECT_EQ(SceneLoader::Format(curve), R"({
  "curve": [
    0, 0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75, 2, 2.25, 2.5, 2.75, 3, 3.25, 3.5, 3.75, 4, 4.25, 4.5,
    4.75, 5, 5.25, 5.5, 5.75, 6, 6.25, 6.5, 6.75, 7, 7.25, 7.5, 7.75, 8, 8.25, 8.5, 8.75, 9, 9.25,
    9.5, 9.75
  ]
}
)");
}

// Covers two ways to fail: a name that was never added, and a known file that cannot be built.
// Finding Keep afterwards shows that the old objects are not torn down until the new scene has
// loaded.
TEST_F(SceneFiles, AFailedOrUnknownLoadKeepsTheCurrentScene) {
  Write("scenes/Good.json", R"({"objects": [{"name": "Keep"}]})");
  Write("scenes/Broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  h.AddSceneFile("Good", "Good.json");
  h.AddSceneFile("Broken", "Broken.json");
  ASSERT_TRUE(h.LoadScene("Good"));
  SceneManager::LoadScene("Missing");
  // The unknown name is reported during the call itself, with no step in between. The broken file
  // gets a step below, so that a scene change waiting for the next frame would have happened
  // before the check.
  EXPECT_TRUE(h.LogContains("Scene 'Missing' couldn't be loaded"));
  SceneManager::LoadScene("Broken");
  h.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Good");
  EXPECT_NE(GameObject::Find("Keep"), nullptr);
}

TEST_F(SceneFiles, AsyncLoadReportsProgressAndWaitsForActivation) {
  h.AddScene("From", [](Scene& s) { GameObject::CreateIn(&s, "F"); return true; });
  h.AddScene("To", [](Scene& s) { GameObject::CreateIn(&s, "T"); return true; });
  ASSERT_TRUE(h.LoadScene("From"));
  auto op = SceneManager::LoadSceneAsync("To");
  ASSERT_TRUE(op);
  // Activation has to be held back before the first step, or the load could finish and switch
  // scenes before the loop looks at it.
  op->allowSceneActivation = false;
  float last = 0;
  for (int i = 0; i < 10; ++i) {
    h.Step();
    EXPECT_GE(op->progress(), last);
    last = op->progress();
  }
  // With activation held, progress climbs to 0.9 and waits there; the last tenth comes only with
  // the switch. Code that polls for 1.0 before allowing activation would therefore wait forever.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "From");
  op->allowSceneActivation = true;
  h.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "To");
  // Build indices count from 0 in the order the scenes were added, so To, added second, has index
  // 1.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}


/// A loading screen: starts the async load of the next scene, holds it at 0.9, then lets it
/// activate and waits on it; the load destroys the screen itself. A survivor may wait too.
class LoadingScreen : public Component {
 public:
  // Points at a vector owned by the test and is not checked for null, so it must be set before
  // Load or Watch gets as far as recording an event.
  std::vector<std::string>* events = nullptr;
  Ref<LoadingScreen> alsoWaiting;
  Coroutine Load() {
    auto op = SceneManager::LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    // Watch is started on the other component, so its coroutine belongs to an object that outlives
    // this one. It starts before activation is allowed, so both waiters are in place when the
    // scene switches.
    if (alsoWaiting) alsoWaiting->StartCoroutine(alsoWaiting->Watch(op));
    while (op->progress() < 0.9f) co_await NextFrame{};
    events->push_back("held at 0.9");
    op->allowSceneActivation = true;
    co_await WaitForAsync{op};
    // Not expected to run: the switch destroys this component and its coroutine is dropped at the
    // wait above. If it did run, the extra event would break the comparison in the test.
    events->push_back("loading screen resumed");
  }
  // Takes the operation by value so that the coroutine holds its own share; a reference into
  // Load's frame would dangle once that frame is destroyed.
  Coroutine Watch(std::shared_ptr<AsyncOperation> op) {
    co_await WaitForAsync{std::move(op)};
    events->push_back("survivor resumed in " + SceneManager::GetActiveScene().name());
  }
};

TEST_F(SceneFiles, AnAsyncLoadThatDestroysItsWaiterStillActivatesAndResumesSurvivors) {
  RegisterComponent<LoadingScreen>("LoadingScreen");
  h.AddScene("Loading", [](Scene& s) {
    GameObject::CreateIn(&s, "Screen")->AddComponent<LoadingScreen>();
    return true;
  });
  h.AddScene("Next", [](Scene& s) { GameObject::CreateIn(&s, "N"); return true; });
  for (bool withSurvivor : {false, true}) {
    SCOPED_TRACE(withSurvivor ? "with a DontDestroyOnLoad waiter" : "loading screen alone");
    std::vector<std::string> events;
    ASSERT_TRUE(h.LoadScene("Loading"));
    // A Ref is used because it tests false once its object is gone, which is checked after the
    // load. A raw pointer would only be left dangling.
    Ref<LoadingScreen> screen(h.Find("Screen")->GetComponent<LoadingScreen>());
    screen->events = &events;
    if (withSurvivor) {
      GameObject* keeper = GameObject::Create("Keeper");
      // The keeper is marked before the load starts, as otherwise it would be destroyed together
      // with the Loading scene.
      GameObject::DontDestroyOnLoad(keeper);
      screen->alsoWaiting = keeper->AddComponent<LoadingScreen>();
      screen->alsoWaiting->events = &events;
    }
    screen->StartCoroutine(screen->Load());
    ASSERT_TRUE(h.RunUntil([] { return SceneManager::GetActiveScene().name() == "Next"; }, 20));
    EXPECT_FALSE(screen) << "the load destroyed the loading screen";
    EXPECT_NE(GameObject::Find("N"), nullptr);
    // The extra steps give a dropped waiter time to resume wrongly, and the survivor time to
    // resume twice, before the events are compared.
    h.Step(5);
    std::vector<std::string> expected{"held at 0.9"};
    if (withSurvivor) expected.push_back("survivor resumed in Next");
    EXPECT_EQ(events, expected) << "the destroyed owner's waiter is dropped, a survivor resumes once";
    EXPECT_EQ(h.engine().routineCount(), 0u);
    // The keeper outlives scene changes and still points at this round's events, so it is
    // destroyed before that vector goes out of scope. In the round without a survivor there is
    // none to find.
    if (GameObject* keeper = GameObject::Find("Keeper")) GameObject::Destroy(keeper);
    h.Step();
  }
}

}  // namespace
}  // namespace eng::test

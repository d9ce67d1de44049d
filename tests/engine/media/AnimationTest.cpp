/*
 * Plays animations and particles in small scenes and checks poses, colours, states and particle
 * counts at chosen times. A test loads a scene, starts something with a trigger or Play, advances
 * the harness clock and compares the result with values worked out from the keys or rates. The
 * animator tests share one car scene, in which parameters drive transitions between states and
 * each state plays a clip; two of them edit its parsed JSON to move the controller or a clip into
 * a separate file.
 */
#include "engine/core/SceneLoader.h"
#include "engine/media/Animation.h"
#include "engine/media/Animator.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "tests/engine/media/MediaFixture.h"

namespace eng::test {
namespace {

// A parked car whose body wobbles when bumped from the front, then settles back to idle.
constexpr const char* kCarScene = R"({"objects": [
  {"name": "Car", "components": [{"type": "Animator", "controller": {
      "parameters": [{"name": "front", "type": "Trigger"}, {"name": "MoveState", "type": "Int"}],
      "clips": [
        {"name": "Idle", "loop": true},
        {"name": "Wobble", "tracks": [{"path": "Body", "property": "Rotation", "keys": [
          {"time": 0, "value": [0, 0, 0]}, {"time": 0.25, "value": [10, 0, 0]}, {"time": 0.5, "value": [0, 0, 0]}]}]},
        {"name": "Walk", "loop": true, "length": 1}],
      "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Bump", "clip": "Wobble"}, {"name": "Walk", "clip": "Walk"}],
      "transitions": [
        {"from": "Any", "to": "Bump", "conditions": [{"parameter": "front", "mode": "If"}]},
        {"from": "Bump", "to": "Idle", "hasExitTime": true, "exitTime": 1},
        {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "MoveState", "mode": "Equals", "threshold": 1}]}],
      "defaultState": "Idle"}}],
   "children": [{"name": "Body"}]}]})";

// The Wobble clip has no length of its own, so it ends at its last key, 0.5 s, and the exit time
// of 1 means one full pass of it. The transition from Any also applies while Bump is playing,
// which is what lets a second trigger restart the wobble.
TEST_F(MediaTest, AnimatorTriggerSwitchesStateAndPlaysItsClipOnce) {
  ASSERT_TRUE(LoadSceneText("Park", kCarScene)) << LastLog();
  auto* anim = h.Find("Car")->GetComponent<Animator>();
  Transform& body = h.Find("Car/Body")->transform();
  h.Step();
  EXPECT_EQ(anim->currentState(), "Idle");

  anim->SetTrigger("front");
  h.Step();
  EXPECT_EQ(anim->currentState(), "Bump");
  EXPECT_FALSE(anim->IsTriggerSet("front")) << "the transition used the trigger up";
  h.RunSeconds(0.25);
  // The middle key at 0.25 s holds 10 degrees. The body turns 40 degrees a second on either side
  // of it, so a tolerance of 0.8 allows about 0.02 s of frame timing.
  EXPECT_NEAR(body.localEulerAngles().x, 10, 0.8f);
  h.RunSeconds(0.3);
  EXPECT_EQ(anim->currentState(), "Idle") << "back to idle at the end of the wobble";
  // DeltaAngle compares around the circle, so an angle read back as nearly 360 still counts as
  // close to 0.
  EXPECT_NEAR(DeltaAngle(body.localEulerAngles().x, 0), 0, 0.01f);

  // A bump during the wobble restarts it.
  anim->SetTrigger("front");
  h.RunSeconds(0.2);
  anim->SetTrigger("front");
  h.Step();
  EXPECT_EQ(anim->currentState(), "Bump");
  // Without a restart the state time would be a little over 0.2 s, still inside the clip, so the
  // state's name alone would not reveal the difference.
  EXPECT_LT(anim->stateTime(), 0.02f);
  // Lets the restarted wobble run out. Walk can be entered only from Idle, so the integer set next
  // would have no effect while the state is still Bump.
  h.RunSeconds(1);

  anim->SetInteger("MoveState", 1);
  h.Step();
  EXPECT_EQ(anim->currentState(), "Walk");

  anim->SetTrigger("back");
  EXPECT_TRUE(h.LogContains("Animator on 'Car': parameter 'back' does not exist (SetTrigger)"));

  // A copy runs its own parameters and state.
  GameObject* copy = GameObject::Instantiate(h.Find("Car"));
  auto* copyAnim = copy->GetComponent<Animator>();
  h.Step();
  // The original is in Walk with MoveState at 1. The copy is still in Idle after a step, so
  // neither the state nor that parameter value came with it.
  EXPECT_EQ(copyAnim->currentState(), "Idle");
  copyAnim->SetTrigger("front");
  h.Step();
  EXPECT_EQ(copyAnim->currentState(), "Bump");
  EXPECT_EQ(anim->currentState(), "Walk");
}

TEST_F(MediaTest, AnimatorControllersLiveInTheirOwnFilesNamedFromComponents) {
  // The controller of the car scene above, moved to assets/animators/test/Wobble.json.
  Json scene = Json::parse(kCarScene);
  Json controller = scene["objects"][0]["components"][0]["controller"];
  std::filesystem::path animators = std::filesystem::path(Application::assetsPath()) / "animators" / "test";
  std::filesystem::create_directories(animators);
  std::ofstream(animators / "Wobble.json") << controller.dump();
  // A string in place of the controller object names a file below the animators folder, without
  // its extension.
  scene["objects"][0]["components"][0]["controller"] = "test/Wobble";
  scene["objects"].push_back(scene["objects"][0]);
  scene["objects"][1]["name"] = "Van";
  ASSERT_TRUE(LoadSceneText("Park", scene.dump())) << LastLog();
  // Both cars name the same controller file. Van is checked for Idle after Car has already gone to
  // Bump, so state shared through the file would show up in the second round.
  for (const char* car : {"Car", "Van"}) {
    auto* anim = h.Find(car)->GetComponent<Animator>();
    h.Step();
    EXPECT_EQ(anim->currentState(), "Idle") << car;
    anim->SetTrigger("front");
    h.Step();
    EXPECT_EQ(anim->currentState(), "Bump") << car;
    EXPECT_EQ(anim->controller.asset, "test/Wobble");
  }
  EXPECT_EQ(h.Find("Van")->GetComponent<Animator>()->controller.states.size(), 3u);

  // Only Car's controller is broken, and the message must lead from the object to the field and on
  // to the file that was looked for.
  scene["objects"][0]["components"][0]["controller"] = "test/Missing";
  EXPECT_FALSE(LoadSceneText("Broken", scene.dump()));
  EXPECT_NE(LastLog().find("object 'Car': field 'Animator.controller': animator controller 'test/Missing'"),
            std::string::npos) << LastLog();
  EXPECT_NE(LastLog().find("Missing.json"), std::string::npos) << LastLog();
}

TEST_F(MediaTest, AnimationClipsLiveInTheirOwnFilesNamedFromComponents) {
  // The wobble clip in assets/animations/test/Wobble.json, without a name: it takes the
  // file's. An Animation and an animator controller both name it.
  std::filesystem::path dir = std::filesystem::path(Application::assetsPath()) / "animations" / "test";
  std::filesystem::create_directories(dir);
  // The keys are in reverse time order and two of them leave out their value, yet sampling at 0.25
  // s must still give 10 degrees.
  std::ofstream(dir / "Wobble.json") << R"({"tracks": [{"path": "Body", "property": "Rotation", "keys": [
      {"time": 0.5}, {"time": 0.25, "value": [10, 0, 0]}, {"time": 0}]}]})";
  Json scene = Json::parse(kCarScene);
  // Index 1 is the inline Wobble clip. The Bump state still asks for "Wobble", which now has to
  // come from the last part of the file's path.
  scene["objects"][0]["components"][0]["controller"]["clips"][1] = "test/Wobble";
  // This becomes the car's second component, the one addressed by index 1 further down. Automatic
  // play is off so that it does not move Body until Play is called.
  scene["objects"][0]["components"].push_back(
      Json::parse(R"({"type": "Animation", "playAutomatically": false, "clips": ["test/Wobble"]})"));
  ASSERT_TRUE(LoadSceneText("Park", scene.dump())) << LastLog();
  GameObject* car = h.Find("Car");
  auto* anim = car->GetComponent<Animation>();
  ASSERT_TRUE(anim->Play("Wobble"));
  h.RunSeconds(0.25);
  EXPECT_NEAR(h.Find("Car/Body")->transform().localEulerAngles().x, 10, 0.8f) << "keys sorted as inline";
  // By now 0.75 s have passed since Play, so the 0.5 s clip is over before the animator starts its
  // own clip on the same Body.
  h.RunSeconds(0.5);
  auto* animator = car->GetComponent<Animator>();
  animator->SetTrigger("front");
  h.Step();
  EXPECT_EQ(animator->currentState(), "Bump") << "the state found its clip by the file's name";

  // Written back as the name, and read again to the same clip.
  Json written = SceneLoader::WriteObject(*car);
  std::string text = written.dump();
  EXPECT_NE(text.find(R"("clips":["test/Wobble"])"), std::string::npos) << text;
  EXPECT_EQ(text.find("Rotation"), std::string::npos) << "the file's tracks are not copied in: " << text;

  scene["objects"][0]["components"][1]["clips"][0] = "test/Missing";
  EXPECT_FALSE(LoadSceneText("Broken", scene.dump()));
  EXPECT_NE(LastLog().find("object 'Car': field 'Animation.clips': "), std::string::npos) << LastLog();
  EXPECT_NE(LastLog().find("animation clip 'test/Missing'"), std::string::npos) << LastLog();
}

TEST_F(MediaTest, AnimationClipFadesScalesAndHidesParts) {
  ASSERT_TRUE(LoadSceneText("Hurdle", R"({"objects": [
    {"name": "Hurdle", "components": [
      {"type": "MeshRenderer", "mesh": "Cylinder", "materials": [{"name": "Cone", "color": [1, 0, 0, 1]}]},
      {"type": "Animation", "playAutomatically": false, "clips": [{"name": "HurdleFadeAnim", "tracks": [
        {"property": "Color", "keys": [{"time": 0, "color": [1, 0, 0, 1]}, {"time": 0.5, "color": [1, 0, 0, 0]}]},
        {"property": "Scale", "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 0.5, "value": [0.5, 0.5, 0.5]}]},
        {"path": "Stripe", "property": "Active", "keys": [{"time": 0.5, "active": false}, {"time": 0, "active": true}]}]}]}],
     "children": [{"name": "Stripe"}]}]})"))
      << LastLog();
  auto* anim = h.Find("Hurdle")->GetComponent<Animation>();
  auto* mesh = h.Find("Hurdle")->GetComponent<MeshRenderer>();
  GameObject* stripe = h.Find("Hurdle/Stripe");
  h.Step(5);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FLOAT_EQ(mesh->material().color.a, 1);

  ASSERT_TRUE(anim->Play("HurdleFadeAnim"));
  h.RunSeconds(0.25);
  // Halfway through the 0.5 s clip, alpha has gone from 1 to 0.5 and scale from 1 to 0.75. Alpha
  // falls by 2 a second, so the tolerance of 0.04 again stands for about 0.02 s.
  EXPECT_NEAR(mesh->material().color.a, 0.5f, 0.04f);
  EXPECT_NEAR(h.Find("Hurdle")->transform().localScale().x, 0.75f, 0.02f);
  // Active cannot be blended, so the part keeps the value of the earlier key until the one at 0.5
  // s is reached.
  EXPECT_TRUE(stripe->activeSelf());
  h.RunSeconds(0.3);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_FALSE(stripe->activeSelf()) << "keys written out of order still play in time order";
  // The clock is now at 0.55 s and the values must equal the last keys, so the clip has to apply
  // its end pose and not stop at the last frame before it.
  EXPECT_FLOAT_EQ(mesh->material().color.a, 0);
  EXPECT_EQ(h.Find("Hurdle")->transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));

  // Playing again starts over: the part shows again at once.
  ASSERT_TRUE(anim->Play("HurdleFadeAnim"));
  // No step is run after Play, so the pose at time 0 must be applied within the call itself.
  EXPECT_TRUE(stripe->activeSelf());
  EXPECT_FALSE(anim->Play("GateOpen"));
  EXPECT_TRUE(h.LogContains("could not be played on 'Hurdle'"));
}

TEST_F(MediaTest, ParticleBurstsLiveTheirLifetimeAndRatesStopWhenStopped) {
  Application::SetEffectsSimulated(true);  // a headless run has no particles unless asked
  h.AddScene("Sparks", [](Scene& s) {
    GameObject* go = GameObject::CreateIn(&s, "Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Stop();
    // Keeps the system silent after loading, so that the count is 0 until the test calls Play.
    ps->playOnAwake = false;
    ps->loop = false;
    ps->duration = 1;
    ps->rateOverTime = 0;
    ps->startLifetime = 0.5f;
    ps->endAlphaFactor = 0;
    // Each entry is a time and a count: 12 particles at the start and 3 more at 0.25 s. With the
    // rate at 0 these are the only ones, which makes exact counts possible.
    ps->bursts = {{0, 12}, {0.25f, 3}};
    GameObject* rain = GameObject::CreateIn(&s, "Rain");
    auto* r = rain->AddComponent<ParticleSystem>();
    r->rateOverTime = 60;
    r->startLifetime = 0.5f;
    return true;
  });
  ASSERT_TRUE(h.LoadScene("Sparks"));
  auto* sparks = h.Find("Sparks")->GetComponent<ParticleSystem>();
  auto* rain = h.Find("Rain")->GetComponent<ParticleSystem>();
  EXPECT_EQ(sparks->particleCount(), 0);
  sparks->Play();
  // The burst at time 0 is emitted inside Play, before any step.
  EXPECT_EQ(sparks->particleCount(), 12);
  h.RunSeconds(0.3);
  EXPECT_EQ(sparks->particleCount(), 15);
  for (const Particle& p : sparks->particles()) {
    EXPECT_GT(p.position.Magnitude(), 0.05f) << "particles fly";
    EXPECT_LT(p.color.a, 1) << "and fade";
  }
  h.RunSeconds(0.3);
  // At 0.6 s the first 12 are past their 0.5 s lifetime, while the 3 born at 0.25 s are about 0.35
  // s old.
  EXPECT_EQ(sparks->particleCount(), 3) << "the first burst has lived its 0.5 s";
  h.RunSeconds(0.5);
  // At 1.1 s the last burst has been gone since about 0.75 s and the one-second duration is over
  // too.
  EXPECT_EQ(sparks->particleCount(), 0);
  EXPECT_FALSE(sparks->isPlaying()) << "one cycle, then done";

  EXPECT_TRUE(rain->isPlaying()) << "plays on awake";
  // Rain has been running for 1.1 s, longer than one lifetime, so births and deaths balance at 60
  // × 0.5 = 30.
  EXPECT_NEAR(rain->particleCount(), 30, 2) << "60 a second living 0.5 s";
  rain->Stop();
  // Waiting 0.6 s outlasts the 0.5 s that a particle born just before Stop can still live.
  h.RunSeconds(0.6);
  EXPECT_EQ(rain->particleCount(), 0);
  EXPECT_FALSE(rain->isPlaying());
}

}  // namespace
}  // namespace eng::test

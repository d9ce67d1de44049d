// The engine's per-frame cost against plain loops doing the same work:
//  - one frame of 10,000 objects with an Update component vs 10,000 virtual calls;
//  - 1,000 routines resumed in one frame vs 1,000 calls through std::function.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/common/Ratio.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

class Spinner : public eng::Component {
 public:
  // The body is a single float add, so nearly all the measured time is the cost of reaching it.
  void Update() override { angle += 0.5f; }
  float angle = 0;
};

class Ticker : public eng::Component {
 public:
  // Never finishes: each resume adds one tick and suspends until the next frame, so a started
  // routine costs one resume per frame for as long as it runs.
  eng::Coroutine Run() {
    for (;;) {
      ++ticks;
      co_await eng::NextFrame{};
    }
  }
  int ticks = 0;
};

// Holds one set of components that can be driven two ways, by the engine's frame or by a direct
// loop. The harness is declared first, so it exists before the constructor creates objects.
struct UpdateWorld {
  eng::Harness h;
  std::vector<eng::Component*> comps;
  explicit UpdateWorld(int n) {
    for (int i = 0; i < n; ++i) comps.push_back(eng::GameObject::Create("S")->AddComponent<Spinner>());
    // Two frames pass before any timing, which keeps first-frame work out of the figures.
    h.Step(2);
  }
  void Frame() { h.Step(); }
  void Loop() {
    // The call goes through the base pointer, so it stays a virtual call like the one the baseline
    // stands for.
    for (eng::Component* c : comps) c->Update();
  }
};

void BM_EngineFrame10k(benchmark::State& state) {
  UpdateWorld w(10000);
  for (auto _ : state) w.Frame();
}
BENCHMARK(BM_EngineFrame10k);

void BM_PlainLoop10k(benchmark::State& state) {
  UpdateWorld w(10000);
  for (auto _ : state) w.Loop();
}
BENCHMARK(BM_PlainLoop10k);

// Gives the fixed cost of a frame with no objects added, which the other frame figures also
// contain.
void BM_EmptyFrame(benchmark::State& state) {
  eng::Harness h;
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_EmptyFrame);

void BM_Routines1k(benchmark::State& state) {
  eng::Harness h;
  for (int i = 0; i < 1000; ++i) {
    auto* t = eng::GameObject::Create("T")->AddComponent<Ticker>();
    t->StartCoroutine(t->Run());
  }
  for (auto _ : state) h.Step();
}
BENCHMARK(BM_Routines1k);

void RatioLines() {
  {
    UpdateWorld w(10000);
    // Warm-up is 200 / 4 = 50 calls a side, then nine rounds of 200 calls each.
    auto r = bench::MeasurePair([&] { w.Frame(); }, [&] { w.Loop(); }, 200);
    bench::PrintRatio("update_vs_loop", r.ratio(), "<=", 1.5);
  }
  {
    // Both sides do the same work on the same components: one tick each.
    eng::Harness h;
    std::vector<std::function<void()>> fns;
    for (int i = 0; i < 1000; ++i) {
      auto* t = eng::GameObject::Create("T")->AddComponent<Ticker>();
      t->StartCoroutine(t->Run());
      fns.emplace_back([t] { ++t->ticks; });
    }
    h.Step(2);
    auto r = bench::MeasurePair([&] { h.Step(); },
                                [&] {
                                  for (auto& f : fns) f();
                                },
                                500);
    bench::PrintRatio("coroutine_vs_function", r.ratio(), "<=", 2.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Runs outside the benchmark library, so a benchmark filter doesn't drop the ratio lines. A
  // missed target shows only in the printed text, as the exit code stays 0.
  RatioLines();
  return 0;
}

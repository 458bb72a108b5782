// A scene load that tears down N root objects, a quarter of them with a routine waiting on
// WaitSeconds: the cost per root stays flat as N grows (at 32,000 within 1.5 times that at 500;
// 8,000 roots under 1.5 ms). Beside it, making children among N roots, which must not depend on N.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"

namespace {

class Sleeper : public engine::Component {
public:
    engine::Routine Doze() { co_await engine::WaitSeconds(1000.0); }

protected:
    void Update() override { ++updates_; }

private:
    int updates_ = 0;
};

void BuildCrowd(engine::Runtime& r, int roots) {
    for (int i = 0; i < roots; ++i) {
        auto& s = r.CreateObject("root").AddComponent<Sleeper>();
        if (i % 4 == 0) s.StartRoutine(s.Doze());
    }
}

void BM_SceneLoadTeardown(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    const int roots = static_cast<int>(state.range(0));
    engine::Runtime rt;
    rt.RegisterScene(0, "Crowded", [roots](engine::Runtime& r) { BuildCrowd(r, roots); });
    rt.RegisterScene(1, "Empty", [](engine::Runtime&) {});
    for (auto _ : state) {
        state.PauseTiming();
        rt.LoadScene(0);
        rt.Step(1.0 / 60.0);  // builds the crowd
        rt.Step(1.0 / 60.0);  // starts it
        state.ResumeTiming();
        rt.LoadScene(1);
        rt.Step(1.0 / 60.0);  // one frame whose end tears the crowd down
    }
    state.counters["left"] = static_cast<double>(rt.objectCount());
    state.counters["s_per_root"] =
        benchmark::Counter(static_cast<double>(roots),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(roots);
}
BENCHMARK(BM_SceneLoadTeardown)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Making 1,000 children (each with a component) under roots of a scene of N roots.
void BM_CreateChildAmongRoots(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    const int roots = static_cast<int>(state.range(0));
    constexpr int kChildren = 1000;
    engine::Runtime rt;
    BuildCrowd(rt, roots);
    rt.Step(1.0 / 60.0);
    std::vector<engine::Object*> made;
    made.reserve(kChildren);
    for (auto _ : state) {
        for (int i = 0; i < kChildren; ++i) {
            engine::Object* parent = rt.roots()[static_cast<std::size_t>(i % roots)];
            engine::Object& child = rt.CreateObject("child", parent);
            child.AddComponent<Sleeper>();
            made.push_back(&child);
        }
        state.PauseTiming();
        for (engine::Object* child : made)
            rt.Destroy(child);
        made.clear();
        rt.Step(1.0 / 60.0);
        state.ResumeTiming();
    }
    state.counters["s_per_child"] = benchmark::Counter(
        kChildren, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateChildAmongRoots)->Arg(500)->Arg(8000)->Arg(32000)->Unit(benchmark::kMicrosecond);

}  // namespace

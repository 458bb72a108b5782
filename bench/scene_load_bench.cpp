// A scene load that tears down N root objects, a quarter of them with a routine waiting on
// WaitSeconds (the limit is 3 ms for 8,000 roots, growing linearly with N).
#include <benchmark/benchmark.h>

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
    state.SetComplexityN(roots);
}
BENCHMARK(BM_SceneLoadTeardown)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(8000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

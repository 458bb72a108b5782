// One frame of the runtime with 2,000 updating components and 500 routines waiting on
// WaitSeconds (the limit is 0.2 ms per frame).
#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"

namespace {

// Its update is a single multiply and add, so the measured time is mostly the runtime's cost of
// reaching 2,000 components.
class Spinner : public engine::Component {
public:
    float angle = 0.0f;

protected:
    void Update() override { angle += engine::Time::deltaTime() * 90.0f; }
};

class Waiter : public engine::Component {
public:
    int wakes = 0;
    // The loop never ends, so the number of live routines stays the same throughout the run. It
    // writes to a member, so the component must outlive it.
    engine::Routine Loop(double seconds) {
        for (;;) {
            co_await engine::WaitSeconds(seconds);
            ++wakes;
        }
    }
};

void BM_RuntimeFrame(benchmark::State& state) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Runtime rt;
    for (int i = 0; i < 2000; ++i)
        rt.CreateObject("spinner").AddComponent<Spinner>();
    for (int i = 0; i < 500; ++i) {
        auto& w = rt.CreateObject("waiter").AddComponent<Waiter>();
        // Waits run from 1.0 to 5.99 s, which spreads the wake-ups to about three a frame on
        // average instead of 500 at once.
        w.StartRoutine(w.Loop(1.0 + i * 0.01));
    }
    // One untimed step keeps first-frame work out of the measurement.
    rt.Step(1.0 / 60.0);
    for (auto _ : state)
        rt.Step(1.0 / 60.0);
    state.counters["routines"] = static_cast<double>(rt.scheduler().Count());
}
BENCHMARK(BM_RuntimeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

/*
 * Runs coroutines on a headless runtime and checks on which frame each piece of them executes. A
 * test starts a routine on a component, steps the driver frame by frame, then compares the trace
 * the routine left in a shared list, where each entry reads label@frame. Later tests end the owner
 * in awkward places, such as inside a wait's predicate or while a routine's locals are being
 * destroyed, and also count what the scheduler still holds. The list is global, so it is cleared
 * before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "support/HeadlessDriver.h"
#include "support/NamedCase.h"

using engine::Component;
using engine::NextFrame;
using engine::Object;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using engine::Wait;
using testing_support::CaseName;
using testing_support::HeadlessDriver;
using testing_support::NamedCase;

namespace {

// Global because the routines are free functions with no fixture to write to; entries would
// otherwise carry over from one test to the next in the same process.
std::vector<std::string> g_marks;

void Mark(const std::string& label) {
    g_marks.push_back(label + "@" + std::to_string(engine::Time::frameCount()));
}

class Probe : public Component {
public:
    bool flag = false;
};

// Both parameters are taken by value, so they are kept in the coroutine's frame. A reference to
// the caller's temporary label would dangle after the first wait.
Routine MarkAround(Wait w, std::string label) {
    Mark(label + "<");
    co_await w;
    Mark(label + ">");
}

Routine EndsAtOnce(std::string label) {
    Mark(label);
    co_return;
}

// Waits before it marks, so a count of 2 started on frame 0 under label "x" gives x0@1 and x1@2,
// and nothing on frame 0.
Routine Counter(int frames, std::string label) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        Mark(label + std::to_string(i));
    }
}

// Covers both kinds of awaited child: one that spans frames and one that finishes without waiting.
Routine Parent(std::string label) {
    Mark(label + "-start");
    co_await Counter(2, label + "-child");
    Mark(label + "-after-child");
    co_await EndsAtOnce(label + "-instant");
    Mark(label + "-end");
}

Routine DeactivatesItself(Ref<Probe> probe) {
    Mark("self<");
    probe->object().SetActive(false);
    Mark("self-still-running");  // the segment runs on to its next wait
    co_await NextFrame();
    Mark("self-resumed");
}

Routine WaitsOnProbeFlag(Ref<Probe> probe) {
    // The Ref is tested first because the probe may be destroyed while the routine, started on
    // another owner, is still waiting.
    auto flagSet = engine::WaitUntil([probe] { return probe && probe->flag; });
    co_await flagSet;
    Mark("flag-seen");
}

using Marks = std::vector<std::string>;

struct WaitCase {
    const char* name;
    float timeScale;
    // A factory rather than a ready Wait, so the wait is made inside the test, once the driver
    // exists and the time scale is set.
    std::function<Wait()> wait;
    int frames;
    Marks expected;
};

class RoutineWaits : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineWaits, ResumesOnTheExpectedFrame) {
    const WaitCase& c = GetParam();
    HeadlessDriver driver;  // 0.02 s frames
    g_marks.clear();
    driver.SetTimeScale(c.timeScale);
    Probe& p = driver.runtime().CreateObject("p").AddComponent<Probe>();
    RoutineHandle h = p.StartRoutine(MarkAround(c.wait(), "w"));
    EXPECT_TRUE(h.IsRunning());
    driver.Step(c.frames);
    EXPECT_EQ(g_marks, c.expected);
    // Two expected marks mean the wait ended, and the routine finishes right after its second
    // mark. With one mark, as in the paused case, it must still be running.
    const bool resumed = c.expected.size() == 2;
    EXPECT_EQ(h.IsRunning(), !resumed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineWaits,
    ::testing::Values(
        WaitCase{"NextFrame", 1.0f, [] { return NextFrame(); }, 3, {"w<@0", "w>@1"}},
        WaitCase{
            "ZeroSecondsLastsOneFrame", 1.0f, [] { return engine::WaitSeconds(0); }, 3, {"w<@0", "w>@1"}},
        WaitCase{"OneSecond", 1.0f, [] { return engine::WaitSeconds(1.0); }, 60, {"w<@0", "w>@50"}},
        WaitCase{
            "OneSecondAtTripleSpeed", 3.0f, [] { return engine::WaitSeconds(1.0); }, 60, {"w<@0", "w>@17"}},
        WaitCase{
            "OneSecondAtHalfSpeed", 0.5f, [] { return engine::WaitSeconds(1.0); }, 120, {"w<@0", "w>@100"}},
        WaitCase{"PausedNeverEnds", 0.0f, [] { return engine::WaitSeconds(0.1); }, 30, {"w<@0"}},
        WaitCase{"RealSecondsIgnoreScale",
                 0.5f,
                 [] { return engine::WaitRealSeconds(1.0); },
                 60,
                 {"w<@0", "w>@50"}},
        WaitCase{"UntilTrueWaitsOneFrame",
                 1.0f,
                 [] { return engine::WaitUntil([] { return true; }); },
                 3,
                 {"w<@0", "w>@1"}},
        WaitCase{"UntilFrameFive",
                 1.0f,
                 [] { return engine::WaitUntil([] { return engine::Time::frameCount() >= 5; }); },
                 8,
                 {"w<@0", "w>@5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The member order matters: obj is created through driver and probe is added to obj, so each
// initializer needs the member above it.
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { g_marks.clear(); }
    HeadlessDriver driver;
    Object& obj = driver.runtime().CreateObject("owner");
    Probe& probe = obj.AddComponent<Probe>();
};

TEST_F(RoutineTest, FirstSegmentRunsInsideStartAndAnInstantRoutineLeavesAnEmptyHandle) {
    RoutineHandle h = probe.StartRoutine(EndsAtOnce("now"));
    EXPECT_EQ(g_marks, Marks{"now@0"});
    EXPECT_FALSE(h.IsRunning());
    probe.StopRoutine(h);  // stopping an empty handle is harmless
    probe.StopRoutine(RoutineHandle{});
}

// Awaiting costs no frame of its own. The child's last mark, the parent's next one, the instant
// child and the end all fall on frame 2.
TEST_F(RoutineTest, AwaitedRoutineRunsInsideTheSameFrame) {
    probe.StartRoutine(Parent("p"));
    driver.Step(4);
    EXPECT_EQ(g_marks,
              (Marks{"p-start@0", "p-child0@1", "p-child1@2", "p-after-child@2", "p-instant@2", "p-end@2"}));
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    RoutineHandle a = probe.StartRoutine(Counter(10, "a"));
    RoutineHandle b = probe.StartRoutine(Counter(10, "b"));
    driver.Step();
    probe.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    driver.Step();
    probe.StopAllRoutines();
    EXPECT_FALSE(b.IsRunning());
    driver.Step(3);
    EXPECT_EQ(g_marks, (Marks{"a0@1", "b0@1", "b1@2"}));
    probe.StopRoutine(a);  // stopping a finished handle is harmless
}

// Order is kept across components, not per owner: y, started between two routines of probe, also
// resumes between them.
TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    probe.StartRoutine(Counter(2, "x"));
    Probe& other = driver.runtime().CreateObject("other").AddComponent<Probe>();
    other.StartRoutine(Counter(2, "y"));
    probe.StartRoutine(Counter(2, "z"));
    driver.Step(2);
    EXPECT_EQ(g_marks, (Marks{"x0@1", "y0@1", "z0@1", "x1@2", "y1@2", "z1@2"}));
}

TEST_F(RoutineTest, DeactivatingItsOwnObjectEndsTheRoutineAtItsNextWait) {
    RoutineHandle h = probe.StartRoutine(DeactivatesItself(Ref<Probe>(probe)));
    // Already stopped when StartRoutine returns, because the first segment runs inside that call
    // and deactivates the object before reaching its wait.
    EXPECT_FALSE(h.IsRunning());
    driver.Step(3);
    obj.SetActive(true);  // not resumed on re-activation
    driver.Step(3);
    EXPECT_EQ(g_marks, (Marks{"self<@0", "self-still-running@0"}));
}

TEST_F(RoutineTest, DeactivatingTheOwnerStopsItsRoutines) {
    Object& child = driver.runtime().CreateObject("child", &obj);
    Probe& childProbe = child.AddComponent<Probe>();
    RoutineHandle h = childProbe.StartRoutine(Counter(5, "c"));
    driver.Step();
    obj.SetActive(false);  // the parent: the child leaves the active hierarchy
    // Checked before another step: the stop happens within SetActive, not on the next frame.
    EXPECT_FALSE(h.IsRunning());
    obj.SetActive(true);
    driver.Step(3);
    EXPECT_EQ(g_marks, (Marks{"c0@1"}));
}

// Disabling differs from deactivating: the component is off, but its object stays active and the
// routine keeps its schedule.
TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines) {
    RoutineHandle h = probe.StartRoutine(Counter(2, "d"));
    probe.SetEnabled(false);
    driver.Step(2);
    EXPECT_EQ(g_marks, (Marks{"d0@1", "d1@2"}));
}

TEST_F(RoutineTest, OwnerDestroyedWhileWaitingStopsTheRoutine) {
    RoutineHandle h = probe.StartRoutine(MarkAround(engine::WaitSeconds(0.5), "w"));
    driver.Step(5);
    engine::Destroy(&obj);
    EXPECT_FALSE(h.IsRunning());
    // The wait would have ended on frame 25, so running to frame 45 shows that it was dropped and
    // not merely late.
    driver.Step(40);
    EXPECT_EQ(g_marks, (Marks{"w<@0"}));
}

TEST_F(RoutineTest, RoutineOfOneComponentRunsOnAnotherOwner) {
    // The routine belongs to the owner it was started on: when that one dies the routine dies,
    // whatever object the routine's code is about.
    Object& dying = driver.runtime().CreateObject("dying");
    Probe& dyingProbe = dying.AddComponent<Probe>();
    RoutineHandle onOther = dyingProbe.StartRoutine(WaitsOnProbeFlag(Ref<Probe>(probe)));
    RoutineHandle onSelf = probe.StartRoutine(WaitsOnProbeFlag(Ref<Probe>(probe)));
    engine::Destroy(&dying);
    driver.Step();
    // Frame 1 has passed with the flag unset. From here both routines would wake on frame 2, so a
    // single mark shows that only the one on the living owner remains.
    probe.flag = true;
    driver.Step();
    EXPECT_FALSE(onOther.IsRunning());
    EXPECT_FALSE(onSelf.IsRunning());
    EXPECT_EQ(g_marks, (Marks{"flag-seen@2"}));
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedAndLogged) {
    obj.SetActive(false);
    RoutineHandle h = probe.StartRoutine(EndsAtOnce("never"));
    EXPECT_FALSE(h.IsRunning());
    // A refused start must not run even the first segment, which would have left a mark.
    EXPECT_TRUE(g_marks.empty());
    EXPECT_TRUE(engine::Log::Contains("Routine not started: object 'owner' is not active"));
}

// The handle comes through a shared pointer because it does not exist until StartRoutine returns.
// The first wait is needed for the same reason: before it, the code runs inside StartRoutine and
// *self is still empty.
Routine StopsItself(Ref<Probe> probe, std::shared_ptr<RoutineHandle> self) {
    co_await NextFrame();
    probe->StopRoutine(*self);
    Mark("after-stop");
    co_await NextFrame();
    Mark("never");
}

TEST_F(RoutineTest, StoppingItselfFromInsideEndsAtTheNextWait) {
    auto self = std::make_shared<RoutineHandle>();
    *self = probe.StartRoutine(StopsItself(Ref<Probe>(probe), self));
    driver.Step(3);
    EXPECT_EQ(g_marks, (Marks{"after-stop@1"}));
    EXPECT_FALSE(self->IsRunning());
}

// Throws on frame 1, after a wait, so the exception surfaces inside the driver's step. It has to
// be caught there and logged with the owner's name instead of reaching the test.
Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("bad step");
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
    RoutineHandle h = probe.StartRoutine(Throws());
    driver.Step(2);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(engine::Log::Contains("Routine on 'owner' failed: bad step"));
}

}  // namespace

namespace {

// A fresh runtime with one object, for the tables below.
template <class Case>
class OwnerCase : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { g_marks.clear(); }
    HeadlessDriver driver;
    Object& obj = driver.runtime().CreateObject("owner");
};

enum class OwnerEnd { Destroyed, Deactivated };

using PredicateCase = NamedCase<OwnerEnd>;

// Ends its own owner from within the predicate, while the scheduler is still evaluating it. The
// predicate then writes to a local in the coroutine's frame, so the frame has to outlive the call.
// It also returns true, so a scheduler that did not notice the owner's end would resume the
// routine and leave a mark.
Routine EndsOwnerInItsWait(Ref<Probe> self, OwnerEnd end) {
    int checks = 0;
    int* seen = &checks;  // a local of the routine, read after the owner has ended
    auto ended = engine::WaitUntil([self, end, seen] {
        if (Probe* p = self.get()) {
            if (end == OwnerEnd::Destroyed) {
                engine::Destroy(&p->object());
            } else {
                p->object().SetActive(false);
            }
        }
        ++*seen;
        return *seen > 0;
    });
    co_await ended;
    Mark("resumed");
}

class PredicateEndsOwner : public OwnerCase<PredicateCase> {};

TEST_P(PredicateEndsOwner, RoutineDiesAfterThePredicateReturns) {
    Probe& probe = obj.AddComponent<Probe>();
    Ref<Object> objRef(obj);
    RoutineHandle h = probe.StartRoutine(EndsOwnerInItsWait(Ref<Probe>(probe), GetParam().value));
    // Starting does not evaluate the predicate, so the owner is still intact here; the next step
    // makes the first check and ends it.
    ASSERT_TRUE(h.IsRunning());
    driver.Step();
    EXPECT_FALSE(h.IsRunning());
    // The entry must leave the scheduler as well, not just report itself as stopped.
    EXPECT_EQ(driver.runtime().scheduler().Count(), 0u);
    if (GetParam().value == OwnerEnd::Deactivated) {
        ASSERT_TRUE(objRef);
        objRef->SetActive(true);  // not resumed on re-activation
    } else {
        EXPECT_FALSE(objRef);
    }
    driver.Step(3);
    EXPECT_TRUE(g_marks.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, PredicateEndsOwner,
                         ::testing::Values(PredicateCase{"Destroyed", OwnerEnd::Destroyed},
                                           PredicateCase{"Deactivated", OwnerEnd::Deactivated}),
                         CaseName());

// Lets a test run its own code at the moment the component is disabled, in the middle of whatever
// operation caused it.
class DisableHook : public Probe {
public:
    std::function<void()> onDisable;

protected:
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

// Deactivates its routine's own object when the routine's frame is destroyed.
struct DeactivatesOnExit {
    explicit DeactivatesOnExit(Ref<Probe> p) : probe(std::move(p)) {}
    Ref<Probe> probe;
    // Copying is deleted so that one guard means one destructor call; a copy would deactivate the
    // object early, when the temporary went away.
    DeactivatesOnExit(const DeactivatesOnExit&) = delete;
    DeactivatesOnExit& operator=(const DeactivatesOnExit&) = delete;
    ~DeactivatesOnExit() {
        // The probe may already be gone when the owner is destroyed, hence the check.
        if (Probe* p = probe.get()) p->object().SetActive(false);
    }
};

// The guard lives in the coroutine's frame across the wait, so its destructor runs when the frame
// is destroyed. Ten seconds are 500 frames, far beyond the test's two steps, so only a stop can
// end it.
Routine HoldsDeactivator(Ref<Probe> probe) {
    DeactivatesOnExit guard(probe);
    co_await engine::WaitSeconds(10.0);
    Mark("never");
}

enum class StopWay { ByHandle, StopAll, DestroyObject, DeactivateObject };

using StopCase = NamedCase<StopWay>;

class StopWithDeactivatingLocal : public OwnerCase<StopCase> {};

// Stopping re-enters itself: destroying one frame runs its guard, which deactivates the object,
// which in turn stops the object's other routines and calls OnDisable. The second guard then
// deactivates an object that is already inactive. Whichever way the stop begins, each frame must
// be destroyed once and OnDisable must run once.
TEST_P(StopWithDeactivatingLocal, EachFrameIsDestroyedOnce) {
    auto& hook = obj.AddComponent<DisableHook>();
    // A separate object, so its routines survive the end of the hook's object and can be counted
    // afterwards.
    Probe& elsewhere = driver.runtime().CreateObject("elsewhere").AddComponent<Probe>();
    // OnDisable starts routines elsewhere, so the routine list grows while it is being stopped.
    int disables = 0;
    hook.onDisable = [&disables, &elsewhere] {
        ++disables;
        for (int i = 0; i < 64; ++i)
            elsewhere.StartRoutine(Counter(100, "e"));
    };
    RoutineHandle first = hook.StartRoutine(HoldsDeactivator(Ref<Probe>(hook)));
    RoutineHandle second = hook.StartRoutine(HoldsDeactivator(Ref<Probe>(hook)));
    ASSERT_TRUE(first.IsRunning());
    ASSERT_TRUE(second.IsRunning());
    switch (GetParam().value) {
        case StopWay::ByHandle:
            // Only the first routine is named, yet the second must stop too, because the first
            // one's guard deactivates the object they share.
            hook.StopRoutine(first);
            break;
        case StopWay::StopAll:
            hook.StopAllRoutines();
            break;
        case StopWay::DestroyObject:
            engine::Destroy(&obj);
            break;
        case StopWay::DeactivateObject:
            obj.SetActive(false);
            break;
    }
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    driver.Step(2);
    EXPECT_EQ(disables, 1);
    // One OnDisable call starts 64 routines of 100 frames each, all still waiting after two steps.
    // A second call would make it 128, and a leftover stopped routine would make it more than 64.
    EXPECT_EQ(driver.runtime().scheduler().Count(), 64u);
    // The list is not empty here, since the routines started elsewhere leave their own marks; only
    // the stopped routines' mark must be absent.
    EXPECT_TRUE(
        std::none_of(g_marks.begin(), g_marks.end(), [](const std::string& m) { return m == "never"; }));
}

INSTANTIATE_TEST_SUITE_P(Table, StopWithDeactivatingLocal,
                         ::testing::Values(StopCase{"ByHandle", StopWay::ByHandle},
                                           StopCase{"StopAll", StopWay::StopAll},
                                           StopCase{"DestroyObject", StopWay::DestroyObject},
                                           StopCase{"DeactivateObject", StopWay::DeactivateObject}),
                         CaseName());

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/AddressSanitizer.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/MainThread.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessDriver.h"
#include "support/NamedCase.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using testing_support::CaseName;
using testing_support::HeadlessDriver;
using testing_support::NamedCase;

namespace {

// Global because recorders on unrelated objects must write into one sequence; their relative order
// is what the tests compare. It outlives a test, so the fixtures clear it in SetUp.
std::vector<std::string> g_calls;

// Hands over the log and leaves it empty in one step. Called without using the result, it discards
// setup calls that the next comparison should not see.
std::vector<std::string> Take() {
    return std::exchange(g_calls, {});
}

// Writes every call it receives as "<tag>.<call>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    // The hooks run after the call has been logged, so whatever a hook causes appears behind it:
    // an object made in a's onUpdate gives "a.Update", "b.Awake". An empty hook is skipped.
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onDestroy;
    // Kept per recorder and out of the shared log, so a broadcast can be checked by receiver
    // without disturbing the lifecycle sequences.
    std::vector<std::string> messages;

protected:
    void Awake() override {
        Note("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override {
        Note("OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
    void OnMessage(std::string_view name) override { messages.emplace_back(name); }

private:
    void Note(const char* call) { g_calls.push_back(tag_ + "." + call); }
    std::string tag_;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
};

using Calls = std::vector<std::string>;

// Walks one component through its whole life. Awake and OnEnable come inside AddComponent, Start
// waits for the first frame, and switching the object off and on repeats just OnDisable and
// OnEnable.
TEST_F(RuntimeTest, LifecycleOrderAcrossFrames) {
    Object& a = rt.CreateObject("a");
    a.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));  // at once, outside any build
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
    a.SetActive(false);
    EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
    // An inactive object gets neither Update nor LateUpdate, so a whole frame leaves the log
    // empty.
    driver.Step();
    EXPECT_TRUE(Take().empty());
    a.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));  // no second Awake or Start
    engine::Destroy(&a);
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));  // no Update after Destroy
}

// An object made during the update pass is awoken on the spot but has missed this frame's Start
// pass, so it also gets no Update or LateUpdate until the next frame.
TEST_F(RuntimeTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Object& a = rt.CreateObject("a");
    auto& rec = a.AddComponent<Recorder>("a");
    // Without this flag the hook would make another "b" on the second frame and the second
    // sequence would not match.
    bool made = false;
    rec.onUpdate = [&](Recorder&) {
        if (made) return;
        made = true;
        rt.CreateObject("b").AddComponent<Recorder>("b");
    };
    Take();
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    driver.Step();
    // Shows that the passes run one after the other over all objects: b's Start comes before a's
    // Update, and both Updates come before the first LateUpdate.
    EXPECT_EQ(Take(), (Calls{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

// The enabled state is read when a component's turn comes, not when the pass begins. A switch made
// by an earlier component therefore takes effect in the same pass for those still ahead.
TEST_F(RuntimeTest, ComponentsSwitchedDuringUpdateAreSeenWhenTheirTurnComes) {
    auto& a = rt.CreateObject("a").AddComponent<Recorder>("a");
    auto& b = rt.CreateObject("b").AddComponent<Recorder>("b");
    auto& c = rt.CreateObject("c").AddComponent<Recorder>("c");
    driver.Step();
    // b has to be off before the frame under test so that a's hook can bring it back to life. It
    // was already started by the step above, which is why no "b.Start" is expected later.
    b.SetEnabled(false);
    Take();
    a.onUpdate = [&](Recorder&) {
        b.SetEnabled(true);
        c.SetEnabled(false);
    };
    // Has no effect in the next frame, because a switches c off before c's Update is reached. It
    // comes into play once c is enabled again below.
    c.onUpdate = [&](Recorder&) { a.SetEnabled(false); };
    driver.Step();
    // b lies ahead and is live again, so it updates in this frame; c went off before its turn.
    EXPECT_EQ(Take(),
              (Calls{"a.Update", "b.OnEnable", "c.OnDisable", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
    // Otherwise a would switch c off again and c's hook would never run.
    a.onUpdate = nullptr;
    c.SetEnabled(true);
    Take();
    driver.Step();
    // c switches a off after a's Update: a misses its LateUpdate, b and c have both.
    EXPECT_EQ(Take(),
              (Calls{"a.Update", "b.Update", "c.Update", "a.OnDisable", "b.LateUpdate", "c.LateUpdate"}));
}

// Most of the list goes off inside one pass (its holes are squeezed out then) and some of it comes
// back: the pass goes on in creation order, skipping none and visiting none twice.
TEST_F(RuntimeTest, MostComponentsSwitchedOffDuringUpdateKeepTheOrder) {
    std::vector<Recorder*> recs;
    for (int i = 0; i < 10; ++i)
        recs.push_back(
            &rt.CreateObject("r" + std::to_string(i)).AddComponent<Recorder>("r" + std::to_string(i)));
    driver.Step();
    recs[0]->onUpdate = [&](Recorder&) {
        for (int i = 1; i <= 7; ++i)
            recs[static_cast<std::size_t>(i)]->SetEnabled(false);
        recs[5]->SetEnabled(true);
    };
    recs[8]->onUpdate = [&](Recorder&) { recs[2]->SetEnabled(true); };  // behind: next frame
    Take();
    driver.Step();
    Calls expected{"r0.Update"};
    for (int i = 1; i <= 7; ++i)
        expected.push_back("r" + std::to_string(i) + ".OnDisable");
    for (const char* call :
         {"r5.OnEnable", "r5.Update", "r8.Update", "r2.OnEnable", "r9.Update", "r0.LateUpdate",
          "r2.LateUpdate", "r5.LateUpdate", "r8.LateUpdate", "r9.LateUpdate"})
        expected.emplace_back(call);
    EXPECT_EQ(Take(), expected);
    recs[0]->onUpdate = nullptr;
    recs[8]->onUpdate = nullptr;
    for (int i : {7, 1, 4})
        recs[static_cast<std::size_t>(i)]->SetEnabled(true);
    Take();
    driver.Step();
    Calls updates;
    for (const std::string& call : Take()) {
        if (call.ends_with(".Update")) updates.push_back(call);
    }
    EXPECT_EQ(updates, (Calls{"r0.Update", "r1.Update", "r2.Update", "r4.Update", "r5.Update", "r7.Update",
                              "r8.Update", "r9.Update"}));
    // Now the ones behind go: the pass carries on after r7 with r8 and r9.
    recs[3]->SetEnabled(true);
    recs[6]->SetEnabled(true);
    recs[7]->onUpdate = [&](Recorder&) {
        for (int i = 0; i <= 6; ++i)
            recs[static_cast<std::size_t>(i)]->SetEnabled(false);
    };
    driver.Step();
    updates.clear();
    for (const std::string& call : Take()) {
        if (call.ends_with("Update")) updates.push_back(call);
    }
    EXPECT_EQ(updates, (Calls{"r0.Update", "r1.Update", "r2.Update", "r3.Update", "r4.Update", "r5.Update",
                              "r6.Update", "r7.Update", "r8.Update", "r9.Update", "r7.LateUpdate",
                              "r8.LateUpdate", "r9.LateUpdate"}));
}

// The passes learn which components have no Update or LateUpdate of their own and skip them;
// each pass learns for itself, and a component switched off and on again keeps its calls.
TEST_F(RuntimeTest, ComponentsWithOnlyOneOfTheUpdatesGetThatOneEveryFrame) {
    struct OnlyUpdate : Component {
        int calls = 0;
        void Update() override { ++calls; }
    };
    struct OnlyLate : Component {
        int calls = 0;
        void LateUpdate() override { ++calls; }
    };
    auto& early = rt.CreateObject("early").AddComponent<OnlyUpdate>();
    auto& late = rt.CreateObject("late").AddComponent<OnlyLate>();
    rt.CreateObject("plain").AddComponent<Component>();
    driver.Step(3);
    EXPECT_EQ(early.calls, 3);
    EXPECT_EQ(late.calls, 3);
    late.SetEnabled(false);
    early.SetEnabled(false);
    driver.Step();
    late.SetEnabled(true);
    early.SetEnabled(true);
    driver.Step(2);
    EXPECT_EQ(early.calls, 5);
    EXPECT_EQ(late.calls, 5);
}

// A scene torn down in creation order while later objects stay: those keep updating in order.
TEST_F(RuntimeTest, TeardownInCreationOrderLeavesTheRestInOrder) {
    std::vector<Object*> gone;
    for (int i = 0; i < 40; ++i)
        gone.push_back(&rt.CreateObject("gone"));
    for (Object* o : gone)
        o->AddComponent<Recorder>("gone");
    rt.CreateObject("x").AddComponent<Recorder>("x");
    Object& y = rt.CreateObject("y");
    y.AddComponent<Recorder>("y");
    rt.CreateObject("z").AddComponent<Recorder>("z");
    driver.Step();
    for (Object* o : gone)
        engine::Destroy(o);
    y.SetActive(false);
    driver.Step();
    y.SetActive(true);
    Take();
    driver.Step();
    EXPECT_EQ(Take(),
              (Calls{"x.Update", "y.Update", "z.Update", "x.LateUpdate", "y.LateUpdate", "z.LateUpdate"}));
    EXPECT_EQ(rt.objectCount(), 3u);
}

// Destroy called from inside an update pass stops the target and its descendants at once, while
// their OnDisable and OnDestroy wait until after LateUpdate. The child is finalized before its
// parent, so "c" precedes "b" in the log.
TEST_F(RuntimeTest, ObjectDestroyedDuringUpdateGetsNoFurtherCalls) {
    Object& a = rt.CreateObject("a");
    Object& b = rt.CreateObject("b");
    Object& child = rt.CreateObject("child", &b);
    auto& ra = a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    child.AddComponent<Recorder>("c");
    driver.Step();
    Take();
    // The references are taken before the destruction so the test can ask afterwards whether the
    // objects still exist. Reading b or child directly after the step would touch freed objects.
    Ref<Object> refB(b);
    Ref<Recorder> refChildRec(child.GetComponent<Recorder>());
    ra.onUpdate = [&](Recorder&) { engine::Destroy(refB.get()); };
    driver.Step();
    // b and its child stop at once: no Update or LateUpdate in the frame of the Destroy call.
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate", "c.OnDisable", "c.OnDestroy", "b.OnDisable",
                             "b.OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refChildRec);
    // Just a is left; b took its child with it.
    EXPECT_EQ(rt.objectCount(), 1u);
    // The hook has done its work. The last frame then shows a being updated normally with the
    // destroyed objects gone.
    ra.onUpdate = nullptr;
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

// Destroy marks the object and leaves it in memory, so pointers and references held by code
// running in the same frame keep working. The step carries out the removal, and from then on the
// reference reads as null.
TEST_F(RuntimeTest, RefStaysValidUntilTheEndOfTheFrame) {
    Object& a = rt.CreateObject("a");
    Ref<Object> ref(a);
    engine::Destroy(&a);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(a.IsDestroying());
    driver.Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

// Objects and components come from slabs; under the address sanitizer a freed place is poisoned,
// so that a use after free is still caught, and a place handed out again is whole.
TEST_F(RuntimeTest, AFreedObjectsPlaceIsPoisonedUntilItIsHandedOutAgain) {
#if GUILDHALL_ADDRESS_SANITIZER
    Object& a = rt.CreateObject("a");
    const void* place = &a;
    const void* componentPlace = &a.AddComponent<Recorder>("a");
    EXPECT_FALSE(__asan_address_is_poisoned(place));
    EXPECT_FALSE(__asan_address_is_poisoned(componentPlace));
    engine::Destroy(&a);
    driver.Step();
    EXPECT_TRUE(__asan_address_is_poisoned(place));
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<const char*>(place) + sizeof(Object) - 1));
    EXPECT_TRUE(__asan_address_is_poisoned(componentPlace));
    Object& b = rt.CreateObject("b");  // the last place freed is the first handed out
    EXPECT_EQ(static_cast<const void*>(&b), place);
    EXPECT_EQ(__asan_region_is_poisoned(const_cast<void*>(place), sizeof(Object)), nullptr);
    EXPECT_EQ(static_cast<const void*>(&b.AddComponent<Recorder>("b")), componentPlace);
#else
    GTEST_SKIP() << "built without the address sanitizer";
#endif
}

// A handle made to something already finalized reads null at once, also when it is the first
// handle ever made to it.
TEST_F(RuntimeTest, RefFirstMadeToAFinalizedComponentReadsNull) {
    Object& a = rt.CreateObject("a");
    auto& first = a.AddComponent<Recorder>("first");
    auto& second = a.AddComponent<Recorder>("second");
    Ref<Recorder> late;
    bool firstSeenAlive = true;
    bool secondSeenAlive = false;
    second.onDestroy = [&](Recorder& self) {
        late = Ref<Recorder>(first);
        firstSeenAlive = static_cast<bool>(late);
        secondSeenAlive = static_cast<bool>(Ref<Recorder>(self));
    };
    driver.Step();
    engine::Destroy(&a);
    driver.Step();
    EXPECT_FALSE(firstSeenAlive);
    EXPECT_TRUE(secondSeenAlive);  // its own OnDestroy still runs on a live component
    EXPECT_FALSE(late);
}

// Destroying one component must not take its object or its sibling components along. Lookups skip
// the dying component at once, although it stays in memory until the frame ends.
TEST_F(RuntimeTest, ComponentDestroyedAloneLeavesItsObject) {
    Object& a = rt.CreateObject("a");
    auto& rec = a.AddComponent<Recorder>("a");
    a.AddComponent<Recorder>("a2");
    driver.Step();
    Take();
    Ref<Recorder> ref(rec);
    engine::Destroy(&rec);
    // Two recorders were added, and "a" came first. Since the list now holds one entry and
    // GetComponent returns that same entry, the lookup has moved on to "a2".
    EXPECT_EQ(a.GetComponent<Recorder>(), a.GetComponents<Recorder>().front());
    EXPECT_EQ(a.GetComponents<Recorder>().size(), 1u);  // the dying one is not found any more
    driver.Step();
    // The dying component gets no Update, and its closing calls follow a2's LateUpdate.
    EXPECT_EQ(Take(), (Calls{"a2.Update", "a2.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(a.components().size(), 1u);
}

// Rectangles and canvases are found by their kind, not by a cast: a lookup still returns only a
// live component of exactly the type asked for, the first of several, and a parent's one from below.
TEST_F(RuntimeTest, LookupsByKindFindTheFirstLiveComponentOfThatType) {
    Object& top = rt.CreateObject("top");
    auto& canvas = top.AddComponent<engine::Canvas>();
    Object& a = rt.CreateObject("a", &top);
    a.AddComponent<Recorder>("a");
    auto& first = a.AddComponent<engine::RectTransform>();
    auto& second = a.AddComponent<engine::RectTransform>();
    EXPECT_EQ(a.GetComponent<engine::RectTransform>(), &first);
    EXPECT_EQ(a.GetComponents<engine::RectTransform>(),
              (std::vector<engine::RectTransform*>{&first, &second}));
    EXPECT_EQ(a.GetComponent<engine::Canvas>(), nullptr);
    EXPECT_EQ(a.GetComponentInParent<engine::Canvas>(), &canvas);
    EXPECT_EQ(top.GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_EQ(top.GetComponentInChildren<engine::RectTransform>(), &first);
    engine::Destroy(&first);
    EXPECT_EQ(a.GetComponent<engine::RectTransform>(), &second);
    EXPECT_EQ(a.GetComponents<engine::RectTransform>().size(), 1u);
    engine::Destroy(&canvas);
    EXPECT_EQ(a.GetComponentInParent<engine::Canvas>(), nullptr);
    driver.Step();
    EXPECT_EQ(a.GetComponent<engine::RectTransform>(), &second);
    EXPECT_EQ(a.components().size(), 2u);
}

// A component added below an inactive parent is not awoken by AddComponent. Awake and OnEnable are
// held back until the parent is activated, and then run inside that SetActive call.
TEST_F(RuntimeTest, InactiveObjectIsNotAwokenUntilActivated) {
    Object& parent = rt.CreateObject("p");
    parent.SetActive(false);
    Object& child = rt.CreateObject("c", &parent);
    child.AddComponent<Recorder>("c");
    // The two flags differ here: the child's own switch is still on, but the parent's switch turns
    // the branch off.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    driver.Step();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.Update", "c.LateUpdate"}));
}

// Awake depends on the object being active, while OnEnable and Start also need the component to be
// enabled. A component that begins disabled is therefore awoken and then left alone until it is
// switched on.
TEST_F(RuntimeTest, DisabledComponentIsAwokenButNotStarted) {
    Object& a = rt.CreateObject("a");
    {
        // The scope holds Awake back until the closing brace. Outside a build, AddComponent would
        // call Awake and OnEnable before SetEnabled(false) had a chance to run.
        engine::Runtime::BuildScope scope(rt);
        a.AddComponent<Recorder>("a").SetEnabled(false);
    }
    EXPECT_EQ(Take(), (Calls{"a.Awake"}));
    driver.Step();
    EXPECT_TRUE(Take().empty());
    a.GetComponent<Recorder>()->SetEnabled(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
}

// Instantiate runs the build function to its end before waking anything, so an Awake can rely on
// children that the function adds later. The "built" entry marks the end of the function in the
// log; the parent is then woken and enabled before its child.
TEST_F(RuntimeTest, TemplateBuildsWholeTreeBeforeAwake) {
    engine::Template t{"box", [](Object& root) {
                           root.AddComponent<Recorder>("root");
                           Object& child = root.runtime().CreateObject("label", &root);
                           child.AddComponent<Recorder>("label");
                           g_calls.push_back("built");
                       }};
    Object& holder = rt.CreateObject("holder");
    Object* made = rt.Instantiate(t, &holder);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Take(), (Calls{"built", "root.Awake", "root.OnEnable", "label.Awake", "label.OnEnable"}));
    EXPECT_EQ(made->parent(), &holder);
    EXPECT_EQ(made->name(), "box");
    EXPECT_NE(made->Find("label"), nullptr);
    // A template without a build function gives a null result and a log entry rather than a bare
    // object, so callers have to check the pointer.
    EXPECT_EQ(rt.Instantiate(engine::Template{"none", {}}), nullptr);
    EXPECT_TRUE(engine::Log::Contains("empty template"));
}

// Delivery of a message depends on whether the object is active in the hierarchy, not on whether
// the component is enabled. Switching "off" to inactive also shuts out "under", whose own switch
// is still on.
TEST_F(RuntimeTest, BroadcastReachesActiveObjectsOnly) {
    Object& root = rt.CreateObject("root");
    Object& on = rt.CreateObject("on", &root);
    Object& off = rt.CreateObject("off", &root);
    Object& under = rt.CreateObject("under", &off);
    auto& rRoot = root.AddComponent<Recorder>("root");
    auto& rOn = on.AddComponent<Recorder>("on");
    auto& rOff = off.AddComponent<Recorder>("off");
    auto& rUnder = under.AddComponent<Recorder>("under");
    auto& rDisabled = on.AddComponent<Recorder>("disabled");
    rDisabled.SetEnabled(false);
    off.SetActive(false);
    root.BroadcastMessage("SetFont");
    EXPECT_EQ(rRoot.messages, std::vector<std::string>{"SetFont"});
    EXPECT_EQ(rOn.messages, std::vector<std::string>{"SetFont"});
    EXPECT_EQ(rDisabled.messages, std::vector<std::string>{"SetFont"});  // disabled, on an active object
    EXPECT_TRUE(rOff.messages.empty());
    EXPECT_TRUE(rUnder.messages.empty());
    on.SendMessage("Ping");
    EXPECT_EQ(rOn.messages.back(), "Ping");
    EXPECT_EQ(rRoot.messages.size(), 1u);  // SendMessage does not go up or down
}

// A scene change destroys the objects of the old scene and builds the new one at the end of a
// frame, after LateUpdate. An object marked with DontDestroyOnLoad is carried over.
TEST_F(RuntimeTest, SceneLoadKeepsPersistentObjects) {
    int built = 0;
    rt.RegisterScene(0, "StartScene", [&](engine::Runtime& r) {
        ++built;
        r.CreateObject("start-thing").AddComponent<Recorder>("s");
    });
    rt.RegisterScene(1, "MainScene", [&](engine::Runtime& r) {
        ++built;
        r.CreateObject("main-thing").AddComponent<Recorder>("m");
    });
    rt.LoadScene(0);
    driver.Step();
    EXPECT_EQ(built, 1);
    Object& keep = rt.CreateObject("keeper");
    engine::DontDestroyOnLoad(keep);
    Ref<Object> start(rt.FindObject("start-thing"));
    ASSERT_TRUE(start);
    // Drops the Awake and OnEnable of "s". Its Start is still to come, because the scene was built
    // too late in the first frame for that frame's Start pass.
    Take();
    // Asked for between frames with a count of 2, so the first step leaves the load pending and
    // the second completes it.
    auto load = rt.LoadSceneAsync(1, 2);
    driver.Step();
    EXPECT_FALSE(load->isDone);
    EXPECT_TRUE(start);
    driver.Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(start);
    EXPECT_EQ(rt.activeScene(), 1);
    EXPECT_NE(rt.FindObject("keeper"), nullptr);
    EXPECT_NE(rt.FindObject("main-thing"), nullptr);
    // Two full frames of "s" come first, then its teardown, and then the new scene wakes.
    // "m.Start" is absent because that belongs to the next frame.
    EXPECT_EQ(Take(), (Calls{"s.Start", "s.Update", "s.LateUpdate", "s.Update", "s.LateUpdate", "s.OnDisable",
                             "s.OnDestroy", "m.Awake", "m.OnEnable"}));
    // Number 7 was never registered. The request ends in a log entry.
    rt.LoadScene(7);
    EXPECT_TRUE(engine::Log::Contains("no scene 7"));
}

// The load was asked to take one frame, but clearing allowSceneActivation holds it for as long as
// the flag stays off, here five frames. Once the flag is set, the next step finishes the load.
TEST_F(RuntimeTest, SceneActivationWaitsUntilAllowed) {
    rt.RegisterScene(1, "MainScene", [](engine::Runtime& r) { r.CreateObject("main-thing"); });
    auto load = rt.LoadSceneAsync(1, 1);
    load->allowSceneActivation = false;
    driver.Step(5);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(rt.FindObject("main-thing"), nullptr);
    load->allowSceneActivation = true;
    driver.Step();
    EXPECT_TRUE(load->isDone);
    EXPECT_NE(rt.FindObject("main-thing"), nullptr);
}

// Searches leave out components on inactive objects unless the caller passes true. With b switched
// off, the count is 1 by default and 2 with the argument.
TEST_F(RuntimeTest, FindComponentsActiveOnlyOrAll) {
    Object& root = rt.CreateObject("root");
    Object& a = rt.CreateObject("a", &root);
    Object& b = rt.CreateObject("b", &root);
    a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    b.SetActive(false);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(root.GetChild(1), &b);
    EXPECT_EQ(root.GetChild(2), nullptr);
    // The upward search begins at the object itself, and the object being inactive does not stop
    // it from finding its own component.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), b.GetComponent<Recorder>());
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), a.GetComponent<Recorder>());
}

// An exception is caught around the single component call, so one failing component cannot end the
// pass for those behind it. The log entry names the object, and "b.Update" proves the pass went
// on.
TEST_F(RuntimeTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Object& a = rt.CreateObject("thrower");
    a.AddComponent<Recorder>("a").onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    rt.CreateObject("b").AddComponent<Recorder>("b");
    driver.Step();
    EXPECT_TRUE(engine::Log::Contains("Update of a component on 'thrower' failed: boom"));
    const Calls calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "b.Update"), calls.end());
}

// An OnDestroy hook may change the object tree while the runtime is taking it apart. Both the
// child made under the dying object and the new root destroyed at once must be gone after the same
// step, with no entry left in the root list.
TEST_F(RuntimeTest, OnDestroyMayCreateAndDestroyObjects) {
    Object& parent = rt.CreateObject("parent");
    auto& rec = parent.AddComponent<Recorder>("p");
    Ref<Object> made;
    rec.onDestroy = [&](Recorder& self) {
        // A child made under the dying object, and a new root that dies at once.
        made = &self.object().runtime().CreateObject("late", &self.object());
        engine::Destroy(&self.object().runtime().CreateObject("gone"));
    };
    engine::Destroy(&parent);
    driver.Step();
    EXPECT_FALSE(made);
    EXPECT_EQ(rt.objectCount(), 0u);
    EXPECT_TRUE(rt.roots().empty());
}

// A tree goes children first, depth first, in sibling order, the children taken as they stood when
// their parent's turn came: a sibling that an OnDestroy moves out of the list being walked still
// goes in its place, a child moved out of a later subtree goes in that frame after the tree. One
// made under a dying object during the teardown goes too.
TEST_F(RuntimeTest, TeardownOfATreeRunsOnDestroyChildrenFirstInSiblingOrder) {
    Object& root = rt.CreateObject("root");
    Object& a = rt.CreateObject("a", &root);
    Object& a1 = rt.CreateObject("a1", &a);
    Object& a2 = rt.CreateObject("a2", &a);
    Object& b = rt.CreateObject("b", &root);
    Object& b1 = rt.CreateObject("b1", &b);
    Object& b2 = rt.CreateObject("b2", &b);
    Object& c = rt.CreateObject("c", &root);
    for (Object* o : {&root, &a, &a1, &a2, &b, &b1, &b2, &c})
        o->AddComponent<Recorder>(o->name());
    Object* a2Ptr = &a2;
    Object* b1Ptr = &b1;
    Object* aPtr = &a;
    a1.GetComponent<Recorder>()->onDestroy = [a2Ptr, b1Ptr, aPtr](Recorder& self) {
        a2Ptr->transform().SetParent(nullptr);
        b1Ptr->transform().SetParent(nullptr);
        self.object().runtime().CreateObject("late", aPtr).AddComponent<Recorder>("late");
    };
    driver.Step();
    Take();
    engine::Destroy(&root);
    driver.Step();
    Calls destroyed;
    for (const std::string& call : Take()) {
        if (call.ends_with(".OnDestroy")) destroyed.push_back(call.substr(0, call.find('.')));
    }
    EXPECT_EQ(destroyed, (Calls{"a1", "a2", "a", "b2", "b", "c", "root", "b1"}));
    EXPECT_EQ(rt.objectCount(), 0u);
    EXPECT_TRUE(rt.roots().empty());
}

// Waking a tree may switch other trees on and off from inside the callbacks: each switch runs
// its own callbacks at once, and the outer one goes on with the objects it had found.
TEST_F(RuntimeTest, ActivationInsideActivationCallbacksRunsNestedAndInOrder) {
    Object& p = rt.CreateObject("p");
    p.SetActive(false);
    Object& p1 = rt.CreateObject("p1", &p);
    Object& p2 = rt.CreateObject("p2", &p);
    Object& q = rt.CreateObject("q");
    q.SetActive(false);
    Object& q1 = rt.CreateObject("q1", &q);
    for (Object* o : {&p1, &p2, &q1})
        o->AddComponent<Recorder>(o->name());
    auto& second = p1.AddComponent<Recorder>("p1b");
    Object* qPtr = &q;
    Object* p2Ptr = &p2;
    p1.GetComponent<Recorder>()->onAwake = [qPtr, p2Ptr](Recorder&) {
        qPtr->SetActive(true);    // a nested switch that wakes q1 at once
        p2Ptr->SetActive(false);  // and one that keeps p2 asleep
    };
    second.onAwake = [p2Ptr](Recorder&) { p2Ptr->SetActive(true); };
    p.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p1.Awake", "q1.Awake", "q1.OnEnable", "p1.OnEnable", "p1b.Awake", "p2.Awake",
                             "p2.OnEnable", "p1b.OnEnable"}));
    EXPECT_TRUE(p2.activeInHierarchy());
    EXPECT_TRUE(q1.activeInHierarchy());
}

// The hook adds a component to a child whose own teardown has already run. That late component
// must be freed together with the child and must not remain in the runtime's update lists.
TEST_F(RuntimeTest, ComponentAddedToAnAlreadyFinalizedChildGoesWithIt) {
    Object& parent = rt.CreateObject("parent");
    Object& child = rt.CreateObject("child", &parent);
    auto& rec = parent.AddComponent<Recorder>("p");
    Object* childPtr = &child;  // children are finalized before their parent's OnDestroy
    rec.onDestroy = [childPtr](Recorder&) { childPtr->AddComponent<Recorder>("late"); };
    // Gives the second frame a live component to update, so the final comparison shows a pass that
    // really ran.
    rt.CreateObject("other").AddComponent<Recorder>("o");
    engine::Destroy(&parent);
    driver.Step();
    Take();
    driver.Step();  // the update pass must not meet the freed component
    EXPECT_EQ(Take(), (Calls{"o.Update", "o.LateUpdate"}));
    EXPECT_EQ(rt.objectCount(), 1u);
}

// One parent placement and the world position its new child must keep. The name becomes the suffix
// of the generated test name.
struct ParentCase {
    const char* name;
    engine::Vec3 parentPos;
    float parentRot;
    engine::Vec3 parentScale;
    engine::Vec3 childWorld;
};

class TransformTest : public ::testing::TestWithParam<ParentCase> {
protected:
    HeadlessDriver driver;
};

// The child is placed in the world first and attached afterwards, so SetParent has to work out new
// local values. For "moved", the child at (3, 4, 1) under a parent at (10, -5, 2) needs the local
// position (-7, 9, -1).
TEST_P(TransformTest, SetParentKeepsWorldPlacement) {
    const ParentCase& c = GetParam();
    engine::Runtime& rt = driver.runtime();
    Object& parent = rt.CreateObject("parent");
    parent.transform().SetLocalPosition(c.parentPos);
    parent.transform().SetLocalRotation(c.parentRot);
    parent.transform().SetLocalScale(c.parentScale);
    Object& child = rt.CreateObject("child");
    child.transform().SetPosition(c.childWorld);
    child.transform().SetRotation(30.0f);
    child.transform().SetParent(&parent.transform());
    const engine::Vec3 w = child.transform().position();
    EXPECT_NEAR(w.x, c.childWorld.x, 1e-3);
    EXPECT_NEAR(w.y, c.childWorld.y, 1e-3);
    EXPECT_NEAR(w.z, c.childWorld.z, 1e-3);
    EXPECT_NEAR(child.transform().rotation(), 30.0f, 1e-3);
    // The "scaled" parent has an x scale of 2, which must not show in the child's world scale.
    EXPECT_NEAR(child.transform().lossyScale().x, 1.0f, 1e-4);
    // Takes the opposite path as a cross-check: the stored local position, sent through the
    // parent's transform, has to land on the same world point.
    const engine::Vec3 back = parent.transform().TransformPoint(child.transform().localPosition());
    EXPECT_NEAR(back.x, c.childWorld.x, 1e-3);
    EXPECT_NEAR(back.y, c.childWorld.y, 1e-3);
    // Without keeping the world placement the local values stay.
    child.transform().SetParent(nullptr, false);
    // Detaching puts the child at the end of the root list, behind the parent that was already
    // there.
    EXPECT_EQ(rt.roots().back(), &child);
}

// The rows add one difficulty at a time: identity, offset, quarter turn, and finally rotation
// together with uneven scale.
INSTANTIATE_TEST_SUITE_P(Cases, TransformTest,
                         ::testing::Values(ParentCase{"plain", {0, 0, 0}, 0, {1, 1, 1}, {3, 4, 0}},
                                           ParentCase{"moved", {10, -5, 2}, 0, {1, 1, 1}, {3, 4, 1}},
                                           ParentCase{"rotated", {1, 2, 0}, 90, {1, 1, 1}, {-3, 4, 0}},
                                           ParentCase{"scaled", {1, 2, 0}, 45, {2, 0.5f, 1}, {7, -1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sibling order starts as a, b, c. Moving c to the front gives c, a, b, so a has index 1; moving a
// to the end gives c, b, a.
TEST(TransformHierarchy, SiblingOrderAndCycles) {
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    Object& p = rt.CreateObject("p");
    Object& a = rt.CreateObject("a", &p);
    Object& b = rt.CreateObject("b", &p);
    Object& c = rt.CreateObject("c", &p);
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(p.GetChild(0), &c);
    EXPECT_EQ(a.transform().GetSiblingIndex(), 1u);
    a.transform().SetAsLastSibling();
    EXPECT_EQ(p.GetChild(2), &a);
    // The request is refused with a log entry and p stays a root. Accepting it would leave p and b
    // as each other's ancestors, and a walk up or down the tree would not end.
    p.transform().SetParent(&b.transform());  // would make a cycle
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("own descendant"));
    EXPECT_EQ(p.Find("b"), &b);
    EXPECT_EQ(p.Find("x"), nullptr);
}

// Roots keep their order when one in the middle or at either end becomes a child, and a child
// made back into a root goes last.
TEST(TransformHierarchy, RootsKeepTheirOrderAcrossReparenting) {
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    Object& a = rt.CreateObject("a");
    Object& b = rt.CreateObject("b");
    Object& c = rt.CreateObject("c");
    Object& d = rt.CreateObject("d");
    Object& kid = rt.CreateObject("kid", &b);
    EXPECT_EQ(rt.roots(), (std::vector<Object*>{&a, &b, &c, &d}));
    c.transform().SetParent(&a.transform());
    EXPECT_EQ(rt.roots(), (std::vector<Object*>{&a, &b, &d}));
    a.transform().SetParent(&d.transform());
    EXPECT_EQ(rt.roots(), (std::vector<Object*>{&b, &d}));
    kid.transform().SetParent(nullptr);
    c.transform().SetParent(nullptr);
    EXPECT_EQ(rt.roots(), (std::vector<Object*>{&b, &d, &kid, &c}));
    EXPECT_EQ(b.transform().childCount(), 0u);
    EXPECT_EQ(a.transform().childCount(), 0u);
}

}  // namespace

namespace {

// A fresh runtime, for the tables below.
template <class Case>
class RuntimeCase : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { g_calls.clear(); }
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
};

// Two roots end in one frame; the first one's OnDestroy makes an object under the second.
using TeardownCase = NamedCase<bool>;

// A parameterised suite takes its name and its table from the fixture class, so each table here
// gets its own empty subclass.
class TwoRootTeardown : public RuntimeCase<TeardownCase> {};

// The object is created under a root that is itself already condemned, at a moment when teardown
// is under way. It must be removed in the same round, whether the round comes from two Destroy
// calls or from a scene change.
TEST_P(TwoRootTeardown, ObjectMadeUnderTheSecondRootGoesWithIt) {
    rt.RegisterScene(0, "Old", [](engine::Runtime& r) {
        r.CreateObject("first").AddComponent<Recorder>("first");
        r.CreateObject("second").AddComponent<Recorder>("second");
    });
    rt.RegisterScene(1, "New", [](engine::Runtime&) {});
    rt.LoadScene(0);
    driver.Step();
    Object* second = rt.FindObject("second");
    ASSERT_NE(second, nullptr);
    Ref<Object> late;
    bool made = false;
    Ref<Object> secondRef(second);
    // secondRef is captured by value, so the hook resolves it when it runs; late and made are
    // captured by reference so the results reach the test body.
    rt.FindObject("first")->GetComponent<Recorder>()->onDestroy = [&late, &made, secondRef](Recorder& self) {
        Object& o = self.object().runtime().CreateObject("late", secondRef.get());
        o.AddComponent<Recorder>("late");
        late = &o;
        made = true;
    };
    const bool bySceneLoad = GetParam().value;
    if (bySceneLoad) {
        rt.LoadScene(1);
    } else {
        engine::Destroy(rt.FindObject("first"));
        engine::Destroy(second);
    }
    driver.Step();
    // Guards the next check: a default Ref is empty too, so without this a hook that never ran
    // would pass unnoticed.
    EXPECT_TRUE(made);
    EXPECT_FALSE(late);
    EXPECT_FALSE(secondRef);
    // The "New" scene builds nothing, so zero is the right count for the scene change as well.
    EXPECT_EQ(rt.objectCount(), 0u);
    EXPECT_TRUE(rt.roots().empty());
    // The next destruction round finds nothing left over from this one.
    engine::Destroy(&rt.CreateObject("next"));
    driver.Step();
    EXPECT_EQ(rt.objectCount(), 0u);
    const Calls calls = Take();
    // The second root must be finalized once, even though it gained a child during the round. That
    // child is never awoken, as its parent was already dying.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "second.OnDestroy"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "late.Awake"), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, TwoRootTeardown,
                         ::testing::Values(TeardownCase{"TwoDestroyCalls", false},
                                           TeardownCase{"SceneLoad", true}),
                         CaseName());

// Creates one object with a recorder from inside the frame, before the Start pass.
class CreatesDuringInput : public engine::FrameSystem {
public:
    explicit CreatesDuringInput(engine::Runtime& rt) : rt_(rt) {}
    // Works for a single frame: OnInput clears it before creating the object, so later frames do
    // not add more boxes.
    bool armed = false;
    void OnInput() override {
        if (!armed) return;
        armed = false;
        rt_.CreateObject("box").AddComponent<Recorder>("box");
    }

private:
    engine::Runtime& rt_;
};

using EarlyCreateCase = NamedCase<bool>;

class CreatedBeforeStartPass : public RuntimeCase<EarlyCreateCase> {};

// Objects can appear inside a frame before its Start pass has run, from an input system or from a
// posted callback. They still wait for the next frame to start, just like objects made during
// Update.
TEST_P(CreatedBeforeStartPass, StartsOnTheNextFrame) {
    CreatesDuringInput system(rt);
    rt.AddSystem(&system);
    driver.Step();
    const bool fromMainThreadCallback = GetParam().value;
    if (fromMainThreadCallback) {
        // The callback is queued here and runs within the step below, so the fixture it captures
        // is still alive.
        engine::MainThread::Post([this] { rt.CreateObject("box").AddComponent<Recorder>("box"); });
    } else {
        system.armed = true;
    }
    driver.Step();
    EXPECT_EQ(g_calls, (Calls{"box.Awake", "box.OnEnable"}));
    g_calls.clear();
    driver.Step();
    EXPECT_EQ(g_calls, (Calls{"box.Start", "box.Update", "box.LateUpdate"}));
    // The runtime was given a pointer to a local, and the runtime belongs to the fixture and
    // outlives this body. The checks above use EXPECT, which does not return early, so a failed
    // one cannot skip this line.
    rt.RemoveSystem(&system);
}

INSTANTIATE_TEST_SUITE_P(Table, CreatedBeforeStartPass,
                         ::testing::Values(EarlyCreateCase{"InputDelivery", false},
                                           EarlyCreateCase{"MainThreadCallback", true}),
                         CaseName());

// A child is moved away from its parent in the frame the parent is destroyed.
enum class MoveTarget { Root, LivingParent, DyingParent };

using RescueCase = NamedCase<MoveTarget>;

class ChildMovedFromDyingParent : public RuntimeCase<RescueCase> {};

// Destroy condemns the descendants an object has at the time of the call. Moving a child elsewhere
// afterwards, even to a living parent, does not save it.
TEST_P(ChildMovedFromDyingParent, GoesWithTheParent) {
    Object& parent = rt.CreateObject("parent");
    Object& child = rt.CreateObject("child", &parent);
    child.AddComponent<Recorder>("child");
    Object& living = rt.CreateObject("living");
    Object& dying = rt.CreateObject("dying");
    driver.Step();
    Take();
    Ref<Object> childRef(child);
    engine::Destroy(&parent);
    engine::Destroy(&dying);
    switch (GetParam().value) {
        case MoveTarget::Root:
            child.transform().SetParent(nullptr);
            break;
        case MoveTarget::LivingParent:
            child.transform().SetParent(&living.transform());
            break;
        case MoveTarget::DyingParent:
            child.transform().SetParent(&dying.transform());
            break;
    }
    // Checked before the step: the mark survives the move itself.
    EXPECT_TRUE(child.IsDestroying());
    driver.Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Take(), (Calls{"child.OnDisable", "child.OnDestroy"}));
    EXPECT_EQ(rt.objectCount(), 1u);
    EXPECT_EQ(rt.roots(), std::vector<Object*>{&living});
    // The living parent must drop the child from its list, or it would keep a pointer to a freed
    // object.
    EXPECT_EQ(living.childCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, ChildMovedFromDyingParent,
                         ::testing::Values(RescueCase{"ToRoot", MoveTarget::Root},
                                           RescueCase{"ToLivingParent", MoveTarget::LivingParent},
                                           RescueCase{"ToDyingParent", MoveTarget::DyingParent}),
                         CaseName());

// Notes whether the "label" child exists when it is woken and enabled.
class LooksForLabel : public Component {
protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { g_calls.push_back("OnDisable"); }

private:
    // Records the state of the tree with the call: "Awake+label" if the child was already there,
    // "Awake-label" if the call came too early.
    void Note(const std::string& call) {
        g_calls.push_back(call + (object().Find("label") != nullptr ? "+label" : "-label"));
    }
};

struct EnableInBuildCase {
    const char* name;
    bool awokenBefore;  // woken and disabled before the build
    // Values passed to SetEnabled in turn, inside the build and before the label child exists.
    std::vector<bool> switches;
    Calls expected;
};

class EnableInsideBuild : public RuntimeCase<EnableInBuildCase> {};

// Enabling a component inside a build must not trigger its callbacks there. They wait until the
// scope closes, so they come after "built" and find the label child.
TEST_P(EnableInsideBuild, AwakeAndOnEnableWaitForTheWholeTree) {
    const EnableInBuildCase& c = GetParam();
    Object& box = rt.CreateObject("box");
    LooksForLabel* looker = nullptr;
    if (c.awokenBefore) {
        // Outside a build this wakes and enables the component at once, with no label present.
        // Those entries, and the OnDisable from the next line, are then cleared.
        looker = &box.AddComponent<LooksForLabel>();
        looker->SetEnabled(false);
        g_calls.clear();
    }
    {
        engine::Runtime::BuildScope scope(rt);
        if (looker == nullptr) looker = &box.AddComponent<LooksForLabel>();
        for (bool on : c.switches)
            looker->SetEnabled(on);
        rt.CreateObject("label", &box);
        g_calls.push_back("built");
    }
    EXPECT_EQ(g_calls, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnableInsideBuild,
    ::testing::Values(EnableInBuildCase{"Disabled", false, {false}, {"built", "Awake+label"}},
                      EnableInBuildCase{"DisabledThenEnabled",
                                        false,
                                        {false, true},
                                        {"built", "Awake+label", "OnEnable+label"}},
                      EnableInBuildCase{"EnabledAfterAwake", true, {true}, {"built", "OnEnable+label"}}),
    CaseName());

// Never finishes by itself, so a count that stops growing means the routine was ended from
// outside. Taking the pointer by value keeps the counter alive inside the coroutine and still
// readable by the test afterwards.
engine::Routine CountFrames(std::shared_ptr<int> frames) {
    for (;;) {
        co_await engine::NextFrame();
        ++*frames;
    }
}

using OffOnCase = NamedCase<bool>;

class OffAndOnInsideBuild : public RuntimeCase<OffOnCase> {};

// Switching an object off and on within one build leaves its state as it was, yet the change must
// not be lost. Routines end, and OnDisable and OnEnable both run, whether the switch was on the
// object or on its parent.
TEST_P(OffAndOnInsideBuild, EndsRoutinesAndCallsOnDisableThenOnEnable) {
    Object& parent = rt.CreateObject("parent");
    Object& obj = rt.CreateObject("obj", &parent);
    auto& rec = obj.AddComponent<Recorder>("obj");
    auto frames = std::make_shared<int>(0);
    engine::RoutineHandle h = rec.StartRoutine(CountFrames(frames));
    driver.Step();
    ASSERT_EQ(*frames, 1);
    Take();
    const bool switchParent = GetParam().value;
    Object& switched = switchParent ? parent : obj;
    {
        engine::Runtime::BuildScope scope(rt);
        switched.SetActive(false);
        switched.SetActive(true);
    }
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Take(), (Calls{"obj.OnDisable", "obj.OnEnable"}));
    // Two further frames would raise the counter to 3 if the routine had survived or been
    // restarted by OnEnable.
    driver.Step(2);
    EXPECT_EQ(*frames, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, OffAndOnInsideBuild,
                         ::testing::Values(OffOnCase{"Self", false}, OffOnCase{"Parent", true}), CaseName());

// Asks for a background scene load from its first Update.
class AsksForScene : public Component {
public:
    int frames = 2;
    // The frame in which the load was requested. The value -1 means not yet, which also keeps
    // Update from asking a second time.
    std::int64_t askedOn = -1;

protected:
    void Update() override {
        if (askedOn >= 0) return;
        askedOn = engine::Time::frameCount();
        object().runtime().LoadSceneAsync(1, frames);
    }
};

class AsyncLoadAskedInAFrame : public RuntimeCase<int> {};

// A load requested during a frame is activated in the following frame at the earliest, even with a
// frame count of 0, so the scene is never replaced in the frame whose update asked for it.
TEST_P(AsyncLoadAskedInAFrame, NeverActivatesInThatFrame) {
    // Shared with the registered builder, which the runtime still holds after this body has
    // returned.
    auto builtOn = std::make_shared<std::int64_t>(-1);
    rt.RegisterScene(1, "MainScene", [builtOn](engine::Runtime&) { *builtOn = engine::Time::frameCount(); });
    Object& asker = rt.CreateObject("asker");
    engine::DontDestroyOnLoad(asker);
    auto& ask = asker.AddComponent<AsksForScene>();
    ask.frames = GetParam();
    driver.Step();
    // The first step is frame 1. The expected build frame below rests on this, so a mismatch ends
    // the test.
    ASSERT_EQ(ask.askedOn, 1);
    EXPECT_EQ(*builtOn, -1);
    EXPECT_NE(rt.activeScene(), 1);
    driver.Step();
    EXPECT_EQ(*builtOn, 2);
    EXPECT_EQ(rt.activeScene(), 1);
}

// The asking frame counts towards the total: 2 covers frames 1 and 2. Counts of 0 and 1 would
// already be met in frame 1 but are held over, so all three end in frame 2.
INSTANTIATE_TEST_SUITE_P(Frames, AsyncLoadAskedInAFrame, ::testing::Values(0, 1, 2));

}  // namespace

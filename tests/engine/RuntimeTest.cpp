#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "support/HeadlessDriver.h"

using engine::Component;
using engine::Object;
using engine::Ref;
using testing_support::HeadlessDriver;

namespace {

std::vector<std::string> g_calls;

// Writes every call it receives as "<tag>.<call>".
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onDestroy;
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
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
};

using Calls = std::vector<std::string>;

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
    driver.Step();
    EXPECT_TRUE(Take().empty());
    a.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));  // no second Awake or Start
    engine::Destroy(&a);
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "a.OnDestroy"}));  // no Update after Destroy
}

TEST_F(RuntimeTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    Object& a = rt.CreateObject("a");
    auto& rec = a.AddComponent<Recorder>("a");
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
    EXPECT_EQ(Take(), (Calls{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(RuntimeTest, ObjectDestroyedDuringUpdateGetsNoFurtherCalls) {
    Object& a = rt.CreateObject("a");
    Object& b = rt.CreateObject("b");
    Object& child = rt.CreateObject("child", &b);
    auto& ra = a.AddComponent<Recorder>("a");
    b.AddComponent<Recorder>("b");
    child.AddComponent<Recorder>("c");
    driver.Step();
    Take();
    Ref<Object> refB(b);
    Ref<Recorder> refChildRec(child.GetComponent<Recorder>());
    ra.onUpdate = [&](Recorder&) { engine::Destroy(refB.get()); };
    driver.Step();
    // b and its child stop at once: no Update or LateUpdate in the frame of the Destroy call.
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate", "c.OnDisable", "c.OnDestroy", "b.OnDisable",
                             "b.OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refChildRec);
    EXPECT_EQ(rt.objectCount(), 1u);
    ra.onUpdate = nullptr;
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));
}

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

TEST_F(RuntimeTest, ComponentDestroyedAloneLeavesItsObject) {
    Object& a = rt.CreateObject("a");
    auto& rec = a.AddComponent<Recorder>("a");
    a.AddComponent<Recorder>("a2");
    driver.Step();
    Take();
    Ref<Recorder> ref(rec);
    engine::Destroy(&rec);
    EXPECT_EQ(a.GetComponent<Recorder>(), a.GetComponents<Recorder>().front());
    EXPECT_EQ(a.GetComponents<Recorder>().size(), 1u);  // the dying one is not found any more
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"a2.Update", "a2.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(a.components().size(), 1u);
}

TEST_F(RuntimeTest, InactiveObjectIsNotAwokenUntilActivated) {
    Object& parent = rt.CreateObject("p");
    parent.SetActive(false);
    Object& child = rt.CreateObject("c", &parent);
    child.AddComponent<Recorder>("c");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    driver.Step();
    EXPECT_TRUE(Take().empty());
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    driver.Step();
    EXPECT_EQ(Take(), (Calls{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(RuntimeTest, DisabledComponentIsAwokenButNotStarted) {
    Object& a = rt.CreateObject("a");
    {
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
    EXPECT_EQ(rt.Instantiate(engine::Template{"none", {}}), nullptr);
    EXPECT_TRUE(engine::Log::Contains("empty template"));
}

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
    Take();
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
    EXPECT_EQ(Take(), (Calls{"s.Start", "s.Update", "s.LateUpdate", "s.Update", "s.LateUpdate", "s.OnDisable",
                             "s.OnDestroy", "m.Awake", "m.OnEnable"}));
    rt.LoadScene(7);
    EXPECT_TRUE(engine::Log::Contains("no scene 7"));
}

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
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), b.GetComponent<Recorder>());
    EXPECT_EQ(engine::FindObjectOfType<Recorder>(), a.GetComponent<Recorder>());
}

TEST_F(RuntimeTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
    Object& a = rt.CreateObject("thrower");
    a.AddComponent<Recorder>("a").onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    rt.CreateObject("b").AddComponent<Recorder>("b");
    driver.Step();
    EXPECT_TRUE(engine::Log::Contains("Update of a component on 'thrower' failed: boom"));
    const Calls calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "b.Update"), calls.end());
}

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
    EXPECT_NEAR(child.transform().lossyScale().x, 1.0f, 1e-4);
    const engine::Vec3 back = parent.transform().TransformPoint(child.transform().localPosition());
    EXPECT_NEAR(back.x, c.childWorld.x, 1e-3);
    EXPECT_NEAR(back.y, c.childWorld.y, 1e-3);
    // Without keeping the world placement the local values stay.
    child.transform().SetParent(nullptr, false);
    EXPECT_EQ(rt.roots().back(), &child);
}

INSTANTIATE_TEST_SUITE_P(Cases, TransformTest,
                         ::testing::Values(ParentCase{"plain", {0, 0, 0}, 0, {1, 1, 1}, {3, 4, 0}},
                                           ParentCase{"moved", {10, -5, 2}, 0, {1, 1, 1}, {3, 4, 1}},
                                           ParentCase{"rotated", {1, 2, 0}, 90, {1, 1, 1}, {-3, 4, 0}},
                                           ParentCase{"scaled", {1, 2, 0}, 45, {2, 0.5f, 1}, {7, -1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    p.transform().SetParent(&b.transform());  // would make a cycle
    EXPECT_EQ(p.parent(), nullptr);
    EXPECT_TRUE(engine::Log::Contains("own descendant"));
    EXPECT_EQ(p.Find("b"), &b);
    EXPECT_EQ(p.Find("x"), nullptr);
}

}  // namespace

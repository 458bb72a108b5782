// A transform keeps its world position once read; every change above it must make it work the
// position out again, with exactly the bits a transform never read before would give.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Runtime.h"
#include "support/HeadlessDriver.h"

using engine::Object;
using engine::Transform;
using engine::Vec3;
using testing_support::HeadlessDriver;

namespace {

bool SameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

std::string Show(Vec3 v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// root > mid > leaf, and a second root to move mid under.
struct Chain {
    Object* root;
    Object* mid;
    Object* leaf;
    Object* other;
};

Chain Build(engine::Runtime& rt, const std::string& tag) {
    Chain c{};
    c.root = &rt.CreateObject(tag + "root");
    c.root->transform().SetLocalPosition({3.25f, -1.5f, 0.5f});
    c.root->transform().SetLocalRotation(17.0f);
    c.root->transform().SetLocalScale({1.3f, 0.7f, 2.0f});
    c.mid = &rt.CreateObject(tag + "mid", c.root);
    c.mid->transform().SetLocalPosition({0.3f, 0.9f, -0.25f});
    c.mid->transform().SetLocalRotation(-41.0f);
    c.leaf = &rt.CreateObject(tag + "leaf", c.mid);
    c.leaf->transform().SetLocalPosition({1.1f, -0.6f, 0.75f});
    c.other = &rt.CreateObject(tag + "other");
    c.other->transform().SetLocalPosition({-7.0f, 2.5f, 1.0f});
    c.other->transform().SetLocalRotation(123.0f);
    c.other->transform().SetLocalScale({0.5f, 3.0f, 1.0f});
    return c;
}

struct ChangeCase {
    const char* name;
    std::function<void(Chain&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class WorldPositionAfterAChange : public ::testing::TestWithParam<ChangeCase> {
protected:
    HeadlessDriver driver;
};

TEST_P(WorldPositionAfterAChange, IsWorkedOutAgain) {
    engine::Runtime& rt = driver.runtime();
    Chain read = Build(rt, "read");
    Chain fresh = Build(rt, "fresh");
    // Read the whole chain first, so that every level keeps its position and its matrix.
    const Vec3 probe{0.7f, -2.2f, 0.4f};
    const Vec3 before = read.leaf->transform().position();
    read.mid->transform().position();
    const Vec3 mappedBefore = read.leaf->transform().TransformPoint(probe);
    read.mid->transform().InverseTransformPoint(probe);
    read.root->transform().InverseTransformPoint(probe);
    GetParam().change(read);
    GetParam().change(fresh);
    const Vec3 after = read.leaf->transform().position();
    const Vec3 expected = fresh.leaf->transform().position();
    EXPECT_TRUE(SameBits(after, expected)) << Show(after) << " against " << Show(expected);
    EXPECT_TRUE(SameBits(read.mid->transform().position(), fresh.mid->transform().position()));
    EXPECT_FALSE(SameBits(before, after)) << "the change does not move the leaf";
    // Points mapped through the world matrices.
    const Vec3 mapped = read.leaf->transform().TransformPoint(probe);
    EXPECT_TRUE(SameBits(mapped, fresh.leaf->transform().TransformPoint(probe))) << Show(mapped);
    EXPECT_FALSE(SameBits(mappedBefore, mapped));
    for (Object* Chain::*level : {&Chain::root, &Chain::mid, &Chain::leaf}) {
        const Vec3 back = (read.*level)->transform().InverseTransformPoint(probe);
        EXPECT_TRUE(SameBits(back, (fresh.*level)->transform().InverseTransformPoint(probe))) << Show(back);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, WorldPositionAfterAChange,
    ::testing::Values(
        ChangeCase{"RootMoved",
                   [](Chain& c) {
                       c.root->transform().SetLocalPosition({-2.0f, 4.0f, 1.0f});
                   }},
        ChangeCase{"RootTurned", [](Chain& c) { c.root->transform().SetLocalRotation(-0.0f); }},
        ChangeCase{"RootScaled",
                   [](Chain& c) {
                       c.root->transform().SetLocalScale({2.0f, 2.0f, 0.5f});
                   }},
        ChangeCase{"MidPlacedInTheWorld",
                   [](Chain& c) {
                       c.mid->transform().SetPosition({9.0f, 8.0f, 7.0f});
                   }},
        ChangeCase{"MidTurnedInTheWorld", [](Chain& c) { c.mid->transform().SetRotation(200.0f); }},
        ChangeCase{"LeafMoved",
                   [](Chain& c) {
                       c.leaf->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
                   }},
        ChangeCase{"MidUnderAnotherKeepingLocals",
                   [](Chain& c) { c.mid->transform().SetParent(&c.other->transform(), false); }},
        ChangeCase{"MidMadeARootKeepingLocals",
                   [](Chain& c) { c.mid->transform().SetParent(nullptr, false); }},
        ChangeCase{"MidUnderAnotherKeepingItsPlace",
                   [](Chain& c) {
                       c.mid->transform().SetParent(&c.other->transform(), true);
                       c.mid->transform().SetLocalRotation(5.0f);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain whose points were only mapped, never asked for a position, forgets its matrices too.
TEST(WorldMatrixAfterAChange, IsWorkedOutAgainWithoutAPositionRead) {
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    Chain read = Build(rt, "read");
    Chain fresh = Build(rt, "fresh");
    const Vec3 probe{-1.25f, 0.5f, 2.0f};
    const Vec3 before = read.leaf->transform().InverseTransformPoint(probe);
    read.root->transform().SetLocalScale({0.25f, 4.0f, 1.0f});
    fresh.root->transform().SetLocalScale({0.25f, 4.0f, 1.0f});
    const Vec3 after = read.leaf->transform().InverseTransformPoint(probe);
    EXPECT_TRUE(SameBits(after, fresh.leaf->transform().InverseTransformPoint(probe))) << Show(after);
    EXPECT_FALSE(SameBits(before, after));
}

// Notes the world position of its own object whenever it is switched on.
class NotesPositionOnEnable : public engine::Component {
public:
    std::vector<Vec3>* seen = nullptr;

protected:
    void OnEnable() override { seen->push_back(transform().position()); }
};

// Moving a chain from a hidden root to a shown one switches its components on inside the move:
// what they read there is already the new position.
TEST(WorldPositionInsideAMove, ActivationCallbacksSeeTheNewChain) {
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    std::vector<Vec3> seen;
    Vec3 expected{};
    for (const bool readFirst : {true, false}) {
        Chain c = Build(rt, readFirst ? "read" : "fresh");
        c.root->SetActive(false);
        c.leaf->AddComponent<NotesPositionOnEnable>().seen = &seen;
        if (readFirst) c.leaf->transform().position();
        c.mid->transform().SetParent(&c.other->transform(), false);
        if (!readFirst) expected = c.leaf->transform().position();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(SameBits(seen[0], expected)) << Show(seen[0]) << " against " << Show(expected);
    EXPECT_TRUE(SameBits(seen[1], expected));
}

// Calls its hook when destroyed.
class OnDestroyHook : public engine::Component {
public:
    std::function<void()> hook;

protected:
    void OnDestroy() override {
        if (hook) hook();
    }
};

// A child made under a dying object in its OnDestroy goes on as a root until its own turn: below
// it, a position read while the dying parent still stood must not outlive that parent.
TEST(WorldPositionOfAnOrphan, LeavesTheFreedParentOut) {
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    Object& dying = rt.CreateObject("dying");
    dying.transform().SetLocalPosition({100.0f, 0.0f, 0.0f});
    Object& witness = rt.CreateObject("witness");
    Object* grandchild = nullptr;
    Vec3 whileParentStood{};
    Vec3 afterParentWent{};
    dying.AddComponent<OnDestroyHook>().hook = [&] {
        Object& child = rt.CreateObject("child", &dying);
        child.transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
        grandchild = &rt.CreateObject("grandchild", &child);
        grandchild->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        whileParentStood = grandchild->transform().position();
        engine::Destroy(&witness);  // its OnDestroy comes in the next round, after the parent went
    };
    witness.AddComponent<OnDestroyHook>().hook = [&] {
        afterParentWent = grandchild->transform().position();
    };
    driver.Step();
    engine::Destroy(&dying);
    driver.Step();
    EXPECT_TRUE(SameBits(whileParentStood, {101.0f, 1.0f, 0.0f})) << Show(whileParentStood);
    EXPECT_TRUE(SameBits(afterParentWent, {1.0f, 1.0f, 0.0f})) << Show(afterParentWent);
    EXPECT_EQ(rt.objectCount(), 0u);
}

// Turns that are zero only in sign, and the smallest turns a float holds, give the positions of
// the full rotation formula, down to the sign of a zero (the parent and the child stand at -0 on x,
// so the sign of the turn's sine decides the sign of the x found).
TEST(WorldPositionOfTurns, ZeroAndTinyAnglesFollowTheFullFormula) {
    HeadlessDriver driver;
    engine::Runtime& rt = driver.runtime();
    for (const float angle : {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-30f}) {
        Object& parent = rt.CreateObject("parent");
        parent.transform().SetLocalRotation(angle);
        parent.transform().SetLocalScale({3.0f, -2.0f, 1.0f});
        parent.transform().SetLocalPosition({-0.0f, 0.25f, 0.0f});
        Object& child = rt.CreateObject("child", &parent);
        child.transform().SetLocalPosition({-0.0f, 7.0f, 0.0f});
        const double rad = static_cast<double>(angle) * 3.14159265358979323846 / 180.0;
        const auto cs = static_cast<float>(std::cos(rad));
        const auto sn = static_cast<float>(std::sin(rad));
        const float a = cs * 3.0f;
        const float b = sn * 3.0f;
        const float cc = -sn * -2.0f;
        const float d = cs * -2.0f;
        const Vec3 expected{a * -0.0f + cc * 7.0f + -0.0f, b * -0.0f + d * 7.0f + 0.25f, 0.0f};
        const Vec3 got = child.transform().position();
        EXPECT_TRUE(SameBits(got, expected)) << angle << ": " << Show(got) << " against " << Show(expected);
        const Vec3 back = parent.transform().InverseTransformPoint(got);
        const Vec3 local = child.transform().localPosition();
        EXPECT_NEAR(back.y, local.y, 1e-5) << angle;
    }
}

}  // namespace

// The frame's walk over the running routines while routines start, stop and end others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "support/HeadlessDriver.h"

using engine::Component;
using engine::NextFrame;
using engine::Ref;
using engine::Routine;
using engine::RoutineHandle;
using testing_support::HeadlessDriver;

namespace {

std::vector<std::string> g_marks;

void Mark(const std::string& label) {
    g_marks.push_back(label + "@" + std::to_string(engine::Time::frameCount()));
}

class Holder : public Component {
public:
    RoutineHandle victim;
};

Routine Count(int frames, std::string label) {
    for (int i = 0; i < frames; ++i) {
        co_await NextFrame();
        Mark(label + std::to_string(i));
    }
}

// On its first resume: starts `many` routines (the list grows far past its room), stops the
// holder's victim (it stands after this one) and ends.
Routine Spawner(Ref<Holder> holder, int many) {
    co_await NextFrame();
    Mark("spawn");
    for (int i = 0; i < many; ++i)
        holder->StartRoutine(Count(1, "k" + std::to_string(i)));
    holder->StopRoutine(holder->victim);
}

TEST(RoutineWalk, RoutinesStartedAndStoppedDuringTheWalkKeepTheirTurns) {
    g_marks.clear();
    HeadlessDriver driver;
    Holder& holder = driver.runtime().CreateObject("holder").AddComponent<Holder>();
    holder.StartRoutine(Count(2, "before"));
    holder.StartRoutine(Spawner(&holder, 64));
    holder.victim = holder.StartRoutine(Count(3, "victim"));
    holder.StartRoutine(Count(2, "after"));
    driver.Step(3);
    // Started during the walk: first resumed on the next frame, after the older ones.
    std::vector<std::string> expected{"before0@1", "spawn@1", "after0@1", "before1@2", "after1@2"};
    for (int i = 0; i < 64; ++i)
        expected.push_back("k" + std::to_string(i) + "0@2");
    EXPECT_EQ(g_marks, expected);
    EXPECT_EQ(driver.runtime().scheduler().Count(), 0u);
}

}  // namespace

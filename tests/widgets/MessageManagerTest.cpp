#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "data/SpriteSet.h"
#include "engine/Log.h"
#include "scenes/MessageBoxTemplate.h"
#include "widgets/MessageBox.h"
#include "widgets/MessageManager.h"
#include "widgets/WidgetTestScene.h"

using engine::Vec2;
using game::MessageBox;
using game::MessageManager;

namespace {

// Where the template's buttons sit on a 1080 x 1920 screen once a box has grown.
constexpr Vec2 kOK{540.0f, 730.0f};
constexpr Vec2 kYes{340.0f, 730.0f};
constexpr Vec2 kNo{740.0f, 730.0f};

// Open() asks the service and BoxCount() searches the scene. They differ after an answer: Open()
// is already null while the shrinking box is still counted, so a test that needs the box or its
// slot later must fetch them before answering.
class MessageBoxes : public widgets_test::WidgetScene {
protected:
    // The lambda runs at once, so the reference is bound and the service is registered with gm in
    // one initialiser, before a test body can request a box. It relies on canvas and gm being
    // members of the base class, which are constructed first.
    MessageManager& manager = [this]() -> MessageManager& {
        MessageManager& m = game::AddMessageService(canvas);
        gm.myMessage = &m;
        return m;
    }();

    MessageBox* Open() const { return manager.openBox(); }
    // No open box gives an empty string, so a comparison with an expected title fails cleanly
    // instead of dereferencing null.
    std::string OpenTitle() const {
        MessageBox* b = Open();
        return b == nullptr || !b->TitleText ? std::string() : b->TitleText->text();
    }
    // Boxes on screen, a shrinking one included.
    std::size_t BoxCount() const { return rt.FindObjectsOfType<MessageBox>().size(); }
    // Boxes still waiting for their answer.
    std::size_t UnansweredBoxes() const {
        std::size_t n = 0;
        for (MessageBox* b : rt.FindObjectsOfType<MessageBox>())
            n += b->answered() ? 0 : 1;
        return n;
    }
    // Ten frames are the 0.2 s of growth. With one frame fewer the box is not yet Initialized and
    // GetButton has no effect.
    void Grow() { driver.Step(10); }
    // The -1 asks for the layout without a picture and the 0 for the single OK button; Question
    // differs only in passing 1, for Yes and No.
    void Notice(const std::string& title, MessageManager::MessageCallback cb = nullptr) {
        manager.SetMessage(title, "text of " + title, -1, 0, std::move(cb));
    }
    void Question(const std::string& title, MessageManager::MessageCallback cb) {
        manager.SetMessage(title, "text of " + title, -1, 1, std::move(cb));
    }
};

TEST_F(MessageBoxes, FirstRequestOpensWithinTheCallAndLaterOnesWaitHalfASecond) {
    Notice("A");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(OpenTitle(), "A");
    EXPECT_TRUE(manager.isOn);
    EXPECT_EQ(gm.MenuDepth, 1);
    EXPECT_TRUE(manager.SetBalckScreen);

    Notice("B");
    Notice("C");
    EXPECT_EQ(BoxCount(), 1u);

    Grow();
    driver.Step(5);  // 0.3 s after the requests
    Open()->GetButton(0);
    EXPECT_FALSE(manager.isOn);
    EXPECT_EQ(gm.MenuDepth, 0);

    // B and C looked at 0 s; their next look is at 0.5 s. B was started first, so it looks first.
    driver.Step(9);
    // 10 + 5 + 9 = 24 frames, 0.48 s: the service has been free for nine frames, but B has not
    // looked again yet. Frame 25 is its 0.5 s look.
    EXPECT_EQ(Open(), nullptr);
    driver.Step(1);
    EXPECT_EQ(OpenTitle(), "B");
    EXPECT_EQ(gm.MenuDepth, 1);

    // C looked again at 0.5 s, found B open and looks next at 1 s.
    Grow();
    Open()->GetButton(0);
    // 25 + 10 + 14 = 49 frames, 0.98 s, one frame short of C's look at 1 s.
    driver.Step(14);
    EXPECT_EQ(Open(), nullptr);
    driver.Step(1);
    EXPECT_EQ(OpenTitle(), "C");
}

TEST_F(MessageBoxes, NoticesRequestedInARowOpenOneAfterAnother) {
    std::vector<std::string> shown;
    for (const char* t : {"first", "second", "third", "fourth"})
        Notice(t);
    for (int i = 0; i < 4; ++i) {
        // The limit of 30 frames has to stay above the 25 frames between two looks of a waiting
        // request.
        const bool opened = driver.StepUntil([&] { return Open() != nullptr; }, 30);
        ASSERT_TRUE(opened) << "box " << i << " never opened";
        shown.push_back(OpenTitle());
        EXPECT_EQ(UnansweredBoxes(), 1u);
        Grow();
        Open()->GetButton(0);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second", "third", "fourth"}));
    // 40 frames cover the last box's shrink and one more full waiting period, so a request served
    // twice would show up here.
    driver.Step(40);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(BoxCount(), 0u);
}

struct Answer {
    const char* name;
    int buttonType;
    bool backKey;
    Vec2 press;
    // Value left in MessageResult: 0 for OK, 1 for Yes, and -1 for No or the back key.
    int result;
    bool callbackRuns;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Answer. Without it a failing case would be printed as raw bytes.
void PrintTo(const Answer& c, std::ostream* os) {
    *os << c.name;
}

class MessageAnswers : public MessageBoxes, public ::testing::WithParamInterface<Answer> {};

TEST_P(MessageAnswers, CallbackRunsOnlyOnOkOrYes) {
    const Answer& a = GetParam();
    int runs = 0;
    manager.SetMessage("title", "text", -1, a.buttonType, [&runs] { ++runs; });
    // Read before the answer, since Open() is null afterwards.
    const int slot = Open()->Index;
    // 25 frames pass both the ten frames of growth and the ten of bounce, so the box rests at
    // scale 1 and the buttons sit at the tapped coordinates.
    driver.Step(25);
    if (a.backKey) {
        driver.Back();
    } else {
        driver.Tap(a.press);
    }
    EXPECT_FALSE(manager.isOn);
    EXPECT_EQ(manager.MessageResult[static_cast<std::size_t>(slot)], a.result);
    EXPECT_EQ(runs, a.callbackRuns ? 1 : 0);
    EXPECT_EQ(gm.MenuDepth, 0);
    driver.Step(20);
    EXPECT_EQ(BoxCount(), 0u);
    // Counted again after the box has gone, so that neither the shrink nor the removal may run the
    // callback a second time.
    EXPECT_EQ(runs, a.callbackRuns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MessageAnswers,
                         ::testing::Values(Answer{"Ok", 0, false, kOK, 0, true},
                                           Answer{"Yes", 1, false, kYes, 1, true},
                                           Answer{"No", 1, false, kNo, -1, false},
                                           Answer{"BackOnOkBox", 0, true, {}, -1, false},
                                           Answer{"BackOnQuestion", 1, true, {}, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxes, BoxWithoutCallbackRunsNothing) {
    Question("no callback", nullptr);
    Grow();
    driver.Tap(kYes);
    EXPECT_FALSE(manager.isOn);
    EXPECT_EQ(manager.MessageResult[0], 1);
}

TEST_F(MessageBoxes, DoubleTapOnYesPaysOnce) {
    int paid = 0;
    Question("buy", [&paid] { ++paid; });
    // The pointer is kept because Open() turns null at the first tap, while the object lives on
    // through its shrink and can still receive presses.
    MessageBox* box = Open();
    const int slot = box->Index;
    Grow();
    driver.Tap(kYes);
    driver.Tap(kYes);  // the box is still shrinking under the pointer
    box->GetButton(1);
    box->GetButton(-1);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(manager.MessageResult[static_cast<std::size_t>(slot)], 1);
    EXPECT_TRUE(box->answered());
}

TEST_F(MessageBoxes, BoxOpenedByACallbackNeverGetsTheOldBoxsResult) {
    int firstRuns = 0;
    int secondRuns = 0;
    // This callback runs inside GetButton, so the second request is made before
    // first->GetButton(1) returns.
    Question("first", [&] {
        ++firstRuns;
        Question("second", [&] { ++secondRuns; });
    });
    MessageBox* first = Open();
    const int firstSlot = first->Index;
    Grow();
    first->GetButton(1);

    // The service was free before the callback ran, so the second box opened at once.
    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(Open(), first);
    EXPECT_EQ(OpenTitle(), "second");
    // Closing sets the depth to 0 and opening sets it to 1. If the callback ran before the close
    // was finished, the depth would end at 0 with a box on screen.
    EXPECT_EQ(gm.MenuDepth, 1);

    // Late reports of the first box are ignored.
    first->GetButton(1);
    // Goes past the box's own answered check and reports straight to the service, which has to
    // compare the slot with that of the open box.
    manager.GetMessageButtonResult(firstSlot, 1);
    EXPECT_TRUE(engine::Log::Contains("ignored: that box is not open"));
    EXPECT_TRUE(manager.isOn);
    EXPECT_EQ(OpenTitle(), "second");
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 0);
    EXPECT_EQ(gm.MenuDepth, 1);

    Grow();
    Open()->GetButton(1);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_EQ(firstRuns, 1);
}

struct BackCase {
    const char* name;
    int depth;       // MenuDepth when the key goes down
    int framesOpen;  // frames between the request and the key
    bool closes;
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageBackKey : public MessageBoxes, public ::testing::WithParamInterface<BackCase> {};

TEST_P(MessageBackKey, AnswersOnlyAtDepthOneAfterTheGrowth) {
    const BackCase& c = GetParam();
    int runs = 0;
    Notice("notice", [&runs] { ++runs; });
    const int slot = Open()->Index;
    driver.Step(c.framesOpen);
    // Set only after the request, because opening a box writes 1 into MenuDepth and would
    // overwrite the case's value.
    gm.MenuDepth = c.depth;
    driver.Back();
    EXPECT_EQ(manager.isOn, !c.closes);
    EXPECT_EQ(Open() == nullptr, c.closes);
    // 0 is what opening leaves in the slot and also what OK reports, so an unanswered box is told
    // apart by isOn, not by this value.
    EXPECT_EQ(manager.MessageResult[static_cast<std::size_t>(slot)], c.closes ? -1 : 0);
    EXPECT_EQ(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, MessageBackKey,
                         ::testing::Values(BackCase{"DepthOne", 1, 10, true},
                                           BackCase{"DepthTwo", 2, 10, false},
                                           BackCase{"DepthZero", 0, 10, false},
                                           BackCase{"DuringTheGrowth", 1, 8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxes, PressesDuringTheGrowthAreLost) {
    Question("q", nullptr);
    MessageBox* box = Open();
    driver.Step(9);
    box->GetButton(1);
    EXPECT_FALSE(box->Initialized);
    EXPECT_TRUE(manager.isOn);
    driver.Step(1);
    EXPECT_TRUE(box->Initialized);
    box->GetButton(1);
    EXPECT_FALSE(manager.isOn);
}

TEST_F(MessageBoxes, ClosingLeavesDepthZeroWhateverItWasBefore) {
    gm.MenuDepth = 2;  // a pop-up was open
    Notice("over a pop-up");
    // Opening assigns 1 rather than adding to the 2 that was there, and closing assigns 0 rather
    // than restoring it.
    EXPECT_EQ(gm.MenuDepth, 1);
    Grow();
    Open()->GetButton(0);
    EXPECT_EQ(gm.MenuDepth, 0);
}

TEST_F(MessageBoxes, GrowBounceRestAndShrinkByFrame) {
    Notice("phases");
    MessageBox* box = Open();
    // The reference tests false once the object is destroyed. The raw box pointer gives no such
    // sign, so the shrink loop checks this before it reads the scale.
    const engine::Ref<engine::Object> boxObject(&box->object());
    const auto scale = [&] { return box->transform().localScale().x; };
    // t counts seconds from the end of the growth. At frame 15 it is 0.10, sin(pi / 2) is 1 and
    // the scale peaks at 1.2; at frame 20 it is 0.20, the sine is back at 0 and the box rests at
    // 1.
    const auto bounce = [](double t) {
        return static_cast<float>(1.0 + 0.2 * std::sin(5.0 * std::numbers::pi * t));
    };

    struct Phase {
        int frame;
        float scale;
        bool initialized;
    };
    const std::vector<Phase> phases = {
        {0, 0.0f, false}, {1, 0.1f, false},         {5, 0.5f, false},         {9, 0.9f, false},
        {10, 1.0f, true}, {11, bounce(0.02), true}, {15, bounce(0.10), true}, {19, bounce(0.18), true},
        {20, 1.0f, true}, {40, 1.0f, true},
    };
    int at = 0;
    for (const Phase& p : phases) {
        driver.Step(p.frame - at);
        at = p.frame;
        EXPECT_NEAR(scale(), p.scale, 1e-4) << "frame " << p.frame;
        EXPECT_EQ(box->Initialized, p.initialized) << "frame " << p.frame;
    }
    EXPECT_NEAR(bounce(0.10), 1.2f, 1e-5);

    box->GetButton(0);
    EXPECT_NEAR(scale(), 1.0f, 1e-4);
    // The scale falls by 0.2 a frame from 1, so four sizes can be seen and the fifth frame removes
    // the object.
    for (float expected : {0.8f, 0.6f, 0.4f, 0.2f}) {
        driver.Step();
        ASSERT_TRUE(boxObject);
        EXPECT_NEAR(scale(), expected, 1e-4);
    }
    driver.Step();
    EXPECT_FALSE(boxObject);
}

struct IconCase {
    const char* name;
    int IconNum;
    bool iconLayout;
    std::string picture;
    bool logged;
};

void PrintTo(const IconCase& c, std::ostream* os) {
    *os << c.name;
}

class MessageIcons : public MessageBoxes, public ::testing::WithParamInterface<IconCase> {
protected:
    // Six pictures in each list make 0 to 5 the valid hero numbers and 100 to 105 the valid member
    // numbers.
    void SetUp() override {
        engine::Object& lists = rt.CreateObject("Sprites");
        auto& heroes = lists.AddComponent<game::SpriteSet>();
        auto& members = rt.CreateObject("MemberSprites", &lists).AddComponent<game::SpriteSet>();
        for (int i = 0; i < 6; ++i) {
            heroes.Images.push_back("units/hero" + std::to_string(i) + ".png");
            members.Images.push_back("units/member" + std::to_string(i) + ".png");
        }
        gm.HeroSpriteData = &heroes;
        gm.NPCSpriteData = &members;
    }
};

// Members are counted from 100: 105 picks entry 5, while 999 would be entry 899 and 50 a hero past
// the end. Those two keep the template's picture and are logged; 1000 asks for that picture on
// purpose, so nothing is logged.
TEST_P(MessageIcons, IconNumberPicksLayoutAndPicture) {
    const IconCase& c = GetParam();
    manager.SetMessage("title", "the message", c.IconNum, 0, nullptr);
    MessageBox* box = Open();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->IconMessage->activeSelf(), c.iconLayout);
    EXPECT_EQ(box->TextMessage->activeSelf(), !c.iconLayout);
    engine::Object* layout = c.iconLayout ? box->IconMessage.get() : box->TextMessage.get();
    EXPECT_EQ(layout->GetChild(0)->GetComponent<engine::Text>()->text(), "the message");
    ASSERT_TRUE(box->Icon->picture());
    EXPECT_EQ(box->Icon->picture()->name(), c.picture);
    EXPECT_EQ(engine::Log::Contains("Message box picture " + std::to_string(c.IconNum)), c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Icons, MessageIcons,
    ::testing::Values(IconCase{"NoPicture", -1, false, std::string(game::kMessageBoxPicture), false},
                      IconCase{"HeroPicture", 5, true, "units/hero5.png", false},
                      IconCase{"MemberPicture", 105, true, "units/member5.png", false},
                      IconCase{"TemplatePicture", 1000, true, std::string(game::kMessageBoxPicture), false},
                      IconCase{"HeroOutOfRange", 50, true, std::string(game::kMessageBoxPicture), true},
                      IconCase{"MemberOutOfRange", 999, true, std::string(game::kMessageBoxPicture), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxes, ButtonTypePicksTheButtonSet) {
    Notice("ok");
    EXPECT_TRUE(Open()->OKButtonSet->activeSelf());
    EXPECT_FALSE(Open()->YesNoButtonSet->activeSelf());
    Grow();
    Open()->GetButton(0);
    // Opens within the call although the first box is still shrinking, because an answered box no
    // longer occupies the service.
    Question("yes or no", nullptr);
    EXPECT_FALSE(Open()->OKButtonSet->activeSelf());
    EXPECT_TRUE(Open()->YesNoButtonSet->activeSelf());
}

TEST_F(MessageBoxes, ResultRingWrapsAround) {
    // Four slots make the fifth request wrap round to slot 0, where its answer 1 replaces the
    // first box's 0. The next free index is then 1.
    manager.MessageResult.assign(4, 0);
    std::vector<int> slots;
    const std::vector<int> answers = {0, 1, -1, 0, 1};
    for (int answer : answers) {
        manager.SetMessage("box", "text", -1, 1, nullptr);
        ASSERT_NE(Open(), nullptr);
        slots.push_back(Open()->Index);
        EXPECT_EQ(manager.MessageResult[static_cast<std::size_t>(slots.back())], 0);
        Grow();
        Open()->GetButton(answer);
    }
    EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(manager.MessageResult, (std::vector<int>{1, 1, -1, 0}));
    EXPECT_EQ(manager.NextMessageIndex, 1);
}

TEST_F(MessageBoxes, BackdropDimsToSixtyPercentAndClears) {
    engine::Image& black = *manager.BlackScreen;
    EXPECT_FALSE(black.object().activeSelf());
    Notice("dim");
    driver.Step();
    EXPECT_TRUE(black.object().activeSelf());
    EXPECT_NEAR(manager.Alpha, 0.06f, 1e-5);
    EXPECT_NEAR(black.color().a, 0.06f, 1e-5);
    driver.Step(10);
    EXPECT_GE(manager.Alpha, 0.6f);
    // Ten steps of 0.06 may add up to just under 0.6 in float, in which case one more step is
    // taken. The upper bound allows for that step.
    EXPECT_LT(manager.Alpha, 0.6f + 0.06f + 1e-5f);
    const float dimmed = manager.Alpha;
    driver.Step(10);
    EXPECT_EQ(manager.Alpha, dimmed);

    Open()->GetButton(0);
    driver.Step();
    EXPECT_NEAR(manager.Alpha, dimmed - 0.06f, 1e-5);
    driver.StepUntil([&] { return manager.Alpha <= 0.0f; }, 20);
    // An exact zero: the last step down has to be clamped, or the remainder would leave Alpha
    // slightly negative.
    EXPECT_EQ(manager.Alpha, 0.0f);
    EXPECT_FALSE(black.object().activeSelf());
}

TEST_F(MessageBoxes, BackdropStaysWhenACallbackOpensTheNextBox) {
    // The second request comes from inside the first box's close, so SetBalckScreen is true again
    // before a frame can dim the backdrop's Alpha down.
    Notice("first", [this] { Notice("second"); });
    driver.Step(30);
    const float dimmed = manager.Alpha;
    Open()->GetButton(0);
    EXPECT_TRUE(manager.SetBalckScreen);
    driver.Step();
    EXPECT_EQ(manager.Alpha, dimmed);
    EXPECT_TRUE(manager.BlackScreen->object().activeSelf());
}

TEST_F(MessageBoxes, MissingTemplateLeavesTheServiceFree) {
    manager.BoxTemplate = {};
    Notice("lost");
    EXPECT_TRUE(engine::Log::Contains("no message box template"));
    EXPECT_FALSE(manager.isOn);
    EXPECT_EQ(gm.MenuDepth, 0);
    EXPECT_EQ(BoxCount(), 0u);
}

TEST_F(MessageBoxes, BoxDestroyedWithoutAnAnswerFreesTheService) {
    int runs = 0;
    Notice("gone", [&runs] { ++runs; });
    Notice("next");
    // Removes the box behind the service's back. The service has to notice the loss by itself, or
    // isOn would stay true and "next" would wait forever.
    engine::Destroy(&Open()->object());
    driver.Step(2);
    EXPECT_FALSE(manager.isOn);
    EXPECT_TRUE(engine::Log::Contains("vanished without a result"));
    // 2 + 25 = 27 frames, just past the 0.5 s look of the waiting request.
    driver.Step(25);
    EXPECT_EQ(OpenTitle(), "next");
    EXPECT_EQ(runs, 0);
}

}  // namespace

// A box is made ahead, out of sight, on a quiet frame, so that a request made on a busy one (a
// battle's outcome) only fills and shows it. It is the box a request would have made: under the
// service, after everything already there.
TEST_F(MessageBoxes, ARequestTakesTheBoxMadeAheadAndTheNextOneIsMadeOnTheNextFrame) {
    EXPECT_EQ(manager.spareBox(), nullptr);
    driver.Step();
    engine::Object* spare = manager.spareBox();
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->activeInHierarchy());
    EXPECT_EQ(BoxCount(), 0u);
    MessageBox* made = spare->GetComponent<MessageBox>();
    ASSERT_NE(made, nullptr);

    Notice("A");
    ASSERT_EQ(Open(), made);
    EXPECT_EQ(spare->transform().parent(), &manager.transform());
    EXPECT_EQ(manager.transform().GetChild(manager.transform().childCount() - 1), &spare->transform());
    EXPECT_TRUE(spare->activeInHierarchy());
    EXPECT_EQ(OpenTitle(), "A");
    EXPECT_EQ(manager.spareBox(), nullptr);
    driver.Step();
    ASSERT_NE(manager.spareBox(), nullptr);
    EXPECT_NE(manager.spareBox(), spare);

    // It grows, answers and goes like any box.
    Grow();
    Open()->GetButton(0);
    driver.Step(40);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(BoxCount(), 0u);
}

// A box made ahead from one template is not used for a request once the service has another.
TEST_F(MessageBoxes, ABoxMadeAheadFromAnOlderTemplateIsNotUsed) {
    driver.Step();
    ASSERT_NE(manager.spareBox(), nullptr);
    engine::Template other = game::MakeMessageBoxTemplate();
    other.name = "OtherMessageBox";
    manager.BoxTemplate = other;
    Notice("A");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->object().name(), "OtherMessageBox");
    EXPECT_EQ(OpenTitle(), "A");
    driver.Step();
    ASSERT_NE(manager.spareBox(), nullptr);
    EXPECT_EQ(manager.spareBox()->name(), "OtherMessageBox");
    EXPECT_EQ(rt.FindObjectsOfType<MessageBox>(true).size(), 2u) << "the older box went";
}

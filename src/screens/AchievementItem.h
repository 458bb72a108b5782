#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/MathTypes.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// One row of the achievements list: title, progress gauge, and the percentage or the claim button
// of the achievement's gold.
class AchievementItem : public engine::Component {
public:
    int myNumber = 0;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Object> myButton;
    engine::Ref<engine::Image> myBack;
    engine::Ref<engine::Image> myGuage;
    engine::Ref<engine::Image> ButtonBack;
    engine::Ref<engine::Text> Prize;
    engine::Ref<engine::Text> Percent;
    bool NowEnabled = false;
    engine::Color Empty{0.8f, 0.25f, 0.2f, 1.0f};
    engine::Color Full{0.3f, 0.8f, 0.35f, 1.0f};
    // The achievement table's row whose Code is the platform identifier; -1 when none is.
    int myIndex = -1;
    int myReward = 0;

    void SetData(int num, const std::string& Code, const std::string& ACname, double Progress, bool Achieved);
    // The claim button.
    void GetPrize();

    // Progress as decimal text in general form (45.5, 100), followed by "%".
    static std::string PercentText(double progress);
};

}  // namespace game

// The tour file of the screen walk.
#include "FuzzSupport.h"
#include "app/TourRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    std::optional<app::TourRunner> tour = app::TourRunner::Parse(fuzz::Text(data, size), error);
    if (tour.has_value() == !error.empty()) fuzz::Fail("a tour and an error, or neither");
    if (!tour) {
        if (error.size() > 400) fuzz::Fail("an error quotes too much of the input");
        return 0;
    }
    tour->SetShotPattern("shots/{screen}.png");
    for (const auto& screen : tour->screens()) {
        for (const auto& step : screen.steps) {
            if (step.kind != app::TourRunner::Step::Kind::Shot) continue;
            const std::string path = tour->ShotPath(step.name);
            if (path.find("..") != std::string::npos || path.find('/', 6) != std::string::npos)
                fuzz::Fail("a shot leaves its folder");
        }
    }
    return 0;
}

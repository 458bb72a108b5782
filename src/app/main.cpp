#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/BattleRunner.h"
#include "app/DesktopApp.h"
#include "app/ProgramScenes.h"
#include "app/ProgramServices.h"
#include "app/TourRunner.h"
#include "services/Services.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParsedOptions parsed = app::ParseAppOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "guildhall: %s\n%s", parsed.error.c_str(), app::AppUsage().c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(app::AppHelp().c_str(), stdout);
        return 0;
    }
    if (const std::string bad = app::CheckSettings(*parsed.options); !bad.empty()) {
        std::fprintf(stderr, "guildhall: %s\n", bad.c_str());
        return 2;
    }
    if (parsed.options->battle || !parsed.options->battles.empty())
        return app::RunBattleMode(*parsed.options);
    std::optional<app::TourRunner> tour;
    if (!parsed.options->tour.empty()) {
        std::string why;
        tour = app::TourRunner::Load(parsed.options->tour, why);
        if (!tour) {
            std::fprintf(stderr, "guildhall: %s\n", why.c_str());
            return 2;
        }
        if (!parsed.options->tourShots.empty()) tour->SetShotPattern(parsed.options->tourShots);
    }
    // The services outlive the program's runtime.
    app::ProgramServices programServices(*parsed.options);
    app::DesktopApp desktop(*parsed.options);
    desktop.SetStart(app::StartProgram);
    desktop.SetQuitCheck([] { return services::Services::links().QuitRequested(); });
    if (tour) {
        desktop.SetAfterFrame([&tour](engine::Runtime& runtime, engine::sdl::SdlRenderer* renderer) {
            return tour->AfterFrame(runtime, renderer);
        });
    }
    int code = desktop.Run();
    if (tour) {
        std::fprintf(stderr, "guildhall: tour: %zu pictures written, %zu screens skipped\n",
                     tour->written().size(), tour->skipped().size());
        if (!tour->skipped().empty() && code == 0) code = 3;
    }
    if (!desktop.failure().empty()) std::fprintf(stderr, "guildhall: %s\n", desktop.failure().c_str());
    return code;
}

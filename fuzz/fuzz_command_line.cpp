// The command line: arguments cut at each NUL.
#include "FuzzSupport.h"
#include "app/AppOptions.h"
#include "progress/RecordCodes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::vector<std::string> args = fuzz::Parts(fuzz::Text(data, size));
    const app::ParsedOptions parsed = app::ParseAppOptions(args);
    if (parsed.options.has_value() == !parsed.error.empty()) fuzz::Fail("options and an error, or neither");
    if (!parsed.options) return 0;
    const app::AppOptions& o = *parsed.options;
    if (o.width <= 0 || o.height <= 0) fuzz::Fail("a size of no pixels was taken");
    if (o.hero && (o.hero->second < 1 || o.hero->second > game::RecordCodes::kMaxCodeLevel))
        fuzz::Fail("a hero level out of range was taken");
    for (int level : o.partyLevels) {
        if (level < 0 || level > game::RecordCodes::kMaxCodeLevel)
            fuzz::Fail("a party level out of range was taken");
    }
    return 0;
}

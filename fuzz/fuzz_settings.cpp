// The settings files and the --set entries of the command line.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/TextUtil.h"
#include "services/Settings.h"

namespace {

std::map<std::string, std::string> Snapshot(const services::Settings& s) {
    std::map<std::string, std::string> all;
    for (const std::string& key : s.Keys())
        all[key] = s.GetText(key);
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string_view text = fuzz::Text(data, size);
    services::Settings settings;
    settings.OverlayJson(R"({"device": {"language": "en"}, "import": {"pass": "x"}})", "base");
    const auto before = Snapshot(settings);
    if (size > 0 && data[0] == '-') {
        // A --set entry: once taken, the key reads back as the value given.
        const std::string entry(text.substr(1));
        if (settings.ApplyEntry(entry)) {
            const std::size_t eq = entry.find('=');
            if (eq == std::string::npos) fuzz::Fail("an entry without '=' was taken");
            // The key is taken without the blanks round it.
            if (settings.GetText(engine::text::Trim(entry.substr(0, eq))) != entry.substr(eq + 1))
                fuzz::Fail("a --set value does not read back");
        } else if (Snapshot(settings) != before) {
            fuzz::Fail("a refused --set entry changed the settings");
        }
        return 0;
    }
    if (!settings.OverlayJson(text, "fuzz") && Snapshot(settings) != before)
        fuzz::Fail("a refused settings file changed the settings");
    for (const std::string& key : settings.Keys()) {
        settings.GetInt(key);
        settings.GetFloat(key);
        settings.GetBool(key);
    }
    return 0;
}

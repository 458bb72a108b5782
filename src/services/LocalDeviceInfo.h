#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/DeviceInfo.h"
#include "services/Profile.h"
#include "services/Settings.h"

namespace services {

// The desktop's device information:
//   - screen size: "screen.width" and "screen.height" (the reference 1080 x 1920 when unset),
//     replaced by SetScreenSize when the window changes;
//   - language: "device.language" (a code such as "ko" or a name such as "Korean") when set,
//     else LC_ALL, LC_MESSAGES, LANG in that order (as "ko_KR.UTF-8");
//   - reachability: "device.reachability": "none", "carrier" or "lan" (the default);
//   - version: the build's version;
//   - device id: 32 random hex digits made on first use and kept in <profile>/device-id.
// Settings are read at each call, so a change at runtime shows at once.
class LocalDeviceInfo : public DeviceInfo {
public:
    LocalDeviceInfo(const Settings& settings, Profile profile);

    int ScreenWidth() const override;
    int ScreenHeight() const override;
    void SetScreenSize(int width, int height) override;
    DeviceLanguage Language() const override;
    NetworkReachability Reachability() const override;
    std::string Version() const override;
    std::string DeviceId() const override;

    static constexpr const char* kIdFileName = "device-id";

    // The language of a setting or locale text: a code ("ja", "ja_JP.UTF-8", "pt-BR") or an English
    // name ("Japanese", any case). Empty for "C", "POSIX" and texts it does not know.
    static std::optional<DeviceLanguage> LanguageFrom(std::string_view text);

private:
    const Settings& settings_;
    Profile profile_;
    std::optional<int> width_;
    std::optional<int> height_;
    mutable std::string id_;
};

}  // namespace services

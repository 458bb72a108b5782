#pragma once

#include <string>

namespace services {

// The values match the reachability codes the game stores and compares (0, 1, 2).
enum class NetworkReachability { NotReachable = 0, ViaCarrierData = 1, ViaLocalAreaNetwork = 2 };

struct DeviceLanguage {
    std::string name;  // "Korean", "English", "Japanese" ...; "Unknown" when not recognised
    std::string code;  // ISO 639-1, lower case ("ko"); empty when not recognised
};

// What the game asks of the device.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void SetScreenSize(int width, int height) = 0;
    virtual DeviceLanguage Language() const = 0;
    virtual NetworkReachability Reachability() const = 0;
    virtual std::string Version() const = 0;
    // Stays the same for this install across runs. Never logged or shown.
    virtual std::string DeviceId() const = 0;
};

}  // namespace services

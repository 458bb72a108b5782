/*
 * Answers device queries from public fields that start with usable defaults, so a test assigns
 * only what it cares about. SetScreenSize writes the same width and height the getters read, so a
 * size changed through the interface and one assigned by a test show up alike, at once.
 */
#pragma once

#include <string>

#include "services/DeviceInfo.h"

namespace services {

// Device information that tests set directly.
class FakeDeviceInfo final : public DeviceInfo {
public:
    int ScreenWidth() const override { return width; }
    int ScreenHeight() const override { return height; }
    void SetScreenSize(int w, int h) override {
        width = w;
        height = h;
    }
    DeviceLanguage Language() const override { return language; }
    NetworkReachability Reachability() const override { return reachability; }
    std::string Version() const override { return version; }
    std::string DeviceId() const override { return deviceId; }

    int width = 1080;
    int height = 1920;
    DeviceLanguage language{"English", "en"};
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::string version = "0.0.0-test";
    std::string deviceId = "0123456789abcdef0123456789abcdef";
};

}  // namespace services

#pragma once

#include <string>
#include <vector>

#include "services/Links.h"

namespace services {

// Records opened addresses instead of opening them; refuses what the real links refuse.
class FakeLinks final : public Links {
public:
    bool OpenUrl(std::string_view url) override;
    void Quit() override { ++quitCalls_; }
    bool QuitRequested() const override { return quitCalls_ > 0; }

    const std::vector<std::string>& Opened() const { return opened_; }
    const std::vector<std::string>& Refused() const { return refused_; }
    int QuitCalls() const { return quitCalls_; }

private:
    std::vector<std::string> opened_;
    std::vector<std::string> refused_;
    int quitCalls_ = 0;
};

}  // namespace services

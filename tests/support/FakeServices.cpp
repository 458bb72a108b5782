/*
 * Makes the service objects, installs them as the program's service set on construction and clears
 * that set on destruction.
 */
#include "support/FakeServices.h"

namespace testing_support {

FakeServices::FakeServices()
    : settings_(std::make_shared<services::Settings>()),
      preferences_(std::make_shared<services::FakePreferenceStore>()),
      saves_(std::make_shared<services::FakeSaveStore>()),
      web_(std::make_shared<services::FakeWebClient>()),
      device_(std::make_shared<services::FakeDeviceInfo>()),
      backend_(std::make_shared<services::FakeBackend>()),
      gameServices_(std::make_shared<services::FakeGameServices>()),
      videos_(std::make_shared<services::FakeRewardedVideos>()),
      analytics_(std::make_shared<services::FakeAnalytics>()),
      links_(std::make_shared<services::FakeLinks>()) {
    // The set is filled by position, so this order has to follow the one ServiceSet expects.
    services::Services::Install(services::ServiceSet{settings_, preferences_, saves_, web_, device_, backend_,
                                                     gameServices_, videos_, analytics_, links_});
}

FakeServices::~FakeServices() {
    // Runs before the members are destroyed, so the fakes still exist while the services are
    // cleared.
    services::Services::Clear();
}

}  // namespace testing_support

/*
 * Sorts each requested address into opened_ or refused_ by what WebAddress::IsWebAddress says.
 */
#include "support/FakeLinks.h"

#include "services/WebAddress.h"

namespace services {

bool FakeLinks::OpenUrl(std::string_view url) {
    if (!WebAddress::IsWebAddress(url)) {
        refused_.emplace_back(url);
        return false;
    }
    opened_.emplace_back(url);
    return true;
}

}  // namespace services

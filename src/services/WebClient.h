#pragma once

#include <memory>
#include <string>

#include "services/WebRequest.h"

namespace services {

// GET requests. The handle is looked at once a frame; it is never done inside Get, and it changes
// only between frames (see the implementation for what drives it).
class WebClient {
public:
    virtual ~WebClient() = default;
    virtual std::shared_ptr<const WebRequest> Get(const std::string& url) = 0;
};

}  // namespace services

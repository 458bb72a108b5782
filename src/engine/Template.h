#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

// A named factory that builds an object tree with its components and values, copied by
// Instantiate. An empty template is an unset link.
struct Template {
    std::string name;
    std::function<void(Object& root)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

// Templates by name, filled by the scene content.
class Templates {
public:
    static void Register(Template t);
    static Template Find(std::string_view name);  // empty when unknown
    static void Clear();
};

}  // namespace engine

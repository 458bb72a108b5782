/*
 * Keeps templates in one map shared by the whole program and hands out copies by name.
 */
#include "engine/Template.h"

#include <map>

namespace engine {
namespace {
std::map<std::string, Template, std::less<>>& Registry() {
    static std::map<std::string, Template, std::less<>> registry;
    return registry;
}
}  // namespace

void Templates::Register(Template t) {
    // Copied first, because the move below takes the name along with t.
    std::string key = t.name;
    Registry()[key] = std::move(t);
}

Template Templates::Find(std::string_view name) {
    auto it = Registry().find(name);
    // The result keeps the unknown name but tests false.
    if (it == Registry().end()) return Template{std::string(name), {}};
    return it->second;
}

void Templates::Clear() {
    Registry().clear();
}

}  // namespace engine

#pragma once

#include <string>

namespace testing_support {

// One row of a parameterised table: its name and its value.
template <class T>
struct NamedCase {
    const char* name;
    T value;
};

// Names the generated tests after their rows' names.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};

}  // namespace testing_support

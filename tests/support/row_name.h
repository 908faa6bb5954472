// The name a row of a parameterised test goes by: its fields joined by "_", each character gtest
// does not take in a name made "_" ("PIC16F84A" and "stall=100@rsp" give
// "PIC16F84A_stall_100_rsp"). A row type prints as its name (PrintTo) and its suite names each row
// by that print (::testing::PrintToStringParamName()), so a run, a test list and a failure all say
// which row it is.
#pragma once

#include <cctype>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tavrin::test {

inline std::string rowName(std::initializer_list<std::string_view> fields) {
    std::string name;
    for (std::string_view field : fields) {
        if (field.empty()) continue;
        if (!name.empty()) name += '_';
        for (char c : field)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

} // namespace tavrin::test

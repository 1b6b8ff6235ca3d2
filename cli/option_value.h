#pragma once
// An empty value ("--out ''", a variable that was never set in a script) is a mistake, not the
// option left out: it is refused instead of quietly doing without the file, port or lab.
#include <cstdio>
#include <string>

namespace cli {

// False with a message on stderr when value is empty.
inline bool NonEmptyValue(const std::string& option, const std::string& value) {
    if (!value.empty()) return true;
    std::fprintf(stderr, "%s: leerer Wert (Name fehlt)\n", option.c_str());
    return false;
}

} // namespace cli

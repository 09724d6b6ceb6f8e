// Everything the store answers during one menu open, read at once: the user's refused procedures,
// the process-control and control-security answers, the system variables and the tables' drivers.
// Keys, processes, controls and table names match ignoring ASCII case, as in the database.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace store {

struct IgnoringCaseLess {
    using is_transparent = void;
    static char Folded(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return Folded(x) < Folded(y); });
    }
};

struct ControlKey {
    std::string process, control, group;
    bool operator<(const ControlKey& other) const {
        const IgnoringCaseLess less;
        if (less(process, other.process) || less(other.process, process))
            return less(process, other.process);
        if (less(control, other.control) || less(other.control, control))
            return less(control, other.control);
        return group < other.group;
    }
};

struct MenuReads {
    std::string user;
    std::set<std::string, IgnoringCaseLess> refused;
    std::map<std::string, std::string, IgnoringCaseLess> process_control;
    std::map<ControlKey, std::string> control_security;
    std::map<std::string, std::string, std::less<>> variables;
    std::map<std::string, std::string, IgnoringCaseLess> drivers;
};

} // namespace store

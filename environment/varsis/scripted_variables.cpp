// A system-variable source whose values a test sets.
#include "environment/varsis/variable_source.h"

#include <map>
#include <mutex>

namespace varsis {

// Keeps identifier and value pairs behind one mutex, so Set and Value may run on different
// threads. The data sits behind a shared pointer, so copies of a ScriptedVariables share one set
// of values. Identifiers match exactly, with no trimming of blanks.
struct ScriptedVariables::Data {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> values;
};

ScriptedVariables::ScriptedVariables() : data_(std::make_shared<Data>()) {}

void ScriptedVariables::Set(std::string_view identifier, std::string_view value) {
    auto& data = *data_;
    std::lock_guard lock(data.mutex);
    data.values[std::string(identifier)] = std::string(value);
}

std::optional<std::string> ScriptedVariables::Value(std::string_view identifier) {
    auto& data = *data_;
    std::lock_guard lock(data.mutex);
    const auto found = data.values.find(identifier);
    if (found == data.values.end())
        return std::nullopt;
    return found->second;
}

} // namespace varsis

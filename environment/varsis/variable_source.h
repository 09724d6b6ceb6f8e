// Where the system-variable reader of VARSIS takes its values from: a source the host or a test
// installs, and the record of what the reader was asked.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varsis {

class VariableSource {
  public:
    virtual ~VariableSource() = default;
    // The stored value, or nothing when the variable is not defined.
    virtual std::optional<std::string> Value(std::string_view identifier) = 0;
};

// Null restores the default source, which defines no variable (every read gets its default).
void InstallSource(std::shared_ptr<VariableSource> source);
// The installed source; null when it is the default.
std::shared_ptr<VariableSource> InstalledSource();

struct VariableRead {
    std::string identifier, description, type_name, default_value;
    bool operator==(const VariableRead&) const = default;
};
// The reads since the last ClearReads, in order, at least the newest kept::kKeptEntries / 2
// (thread-safe).
std::vector<VariableRead> Reads();
void ClearReads();

// A source whose values a test sets (thread-safe).
class ScriptedVariables : public VariableSource {
  public:
    ScriptedVariables();
    void Set(std::string_view identifier, std::string_view value);
    std::optional<std::string> Value(std::string_view identifier) override;

  private:
    struct Data;
    std::shared_ptr<Data> data_;
};

} // namespace varsis

// A variable source that answers from another one, or with a value put in its place, and keeps
// what each variable was answered, so that the settings a build of the menu read can be named.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "environment/varsis/variable_source.h"

namespace host {

class RecordingVariables : public varsis::VariableSource {
  public:
    // answers null: no variable is defined.
    explicit RecordingVariables(std::shared_ptr<varsis::VariableSource> answers);

    // From now on the variable is answered with this value instead.
    void Replace(const std::string& identifier, std::string value);
    // What each variable read so far was answered; nothing for one that is not defined.
    std::map<std::string, std::optional<std::string>> Answered() const;

    std::optional<std::string> Value(std::string_view identifier) override;

  private:
    std::shared_ptr<varsis::VariableSource> answers_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> replaced_;
    std::map<std::string, std::optional<std::string>> answered_;
};

} // namespace host

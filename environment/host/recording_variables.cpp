/*
 * Answers a variable from the replacements first and from the other source only when there is
 * none, then records the result, even an undefined one. The mutex guards both maps.
 */
#include "environment/host/recording_variables.h"

namespace host {

RecordingVariables::RecordingVariables(std::shared_ptr<varsis::VariableSource> answers)
    : answers_(std::move(answers)) {}

void RecordingVariables::Replace(const std::string& identifier, std::string value) {
    std::lock_guard lock(mutex_);
    replaced_[identifier] = std::move(value);
}

std::map<std::string, std::optional<std::string>> RecordingVariables::Answered() const {
    std::lock_guard lock(mutex_);
    return answered_;
}

std::optional<std::string> RecordingVariables::Value(std::string_view identifier) {
    std::optional<std::string> value;
    {
        std::lock_guard lock(mutex_);
        if (const auto replaced = replaced_.find(identifier); replaced != replaced_.end())
            value = replaced->second;
    }
    // The source is asked with the mutex released, so a slow one does not hold up Replace or
    // Answered.
    if (!value && answers_)
        value = answers_->Value(identifier);
    std::lock_guard lock(mutex_);
    // A repeated read overwrites the earlier record, so the latest answer is kept.
    answered_[std::string(identifier)] = value;
    return value;
}

} // namespace host

// System variables from the store's system_variables table.
#include "environment/store/store_variable_source.h"

#include "platform/fixed_text.h"

namespace store {

// Looks up a system variable, without its trailing blanks, in the answers MenuAnswers holds. An
// unknown name and a reported StoreError both give nothing, which makes LEERVSV fall back to its
// caller's default.
StoreVariableSource::StoreVariableSource(std::shared_ptr<MenuAnswers> answers, ReportError report)
    : answers_(std::move(answers)), report_(std::move(report)) {}

std::optional<std::string> StoreVariableSource::Value(std::string_view identifier) {
    try {
        const auto reads = answers_->Held();
        const auto found = reads->variables.find(text::TrimRight(identifier));
        if (found == reads->variables.end())
            return std::nullopt;
        // A variable stored as empty text still counts as defined.
        return found->second;
    } catch (const StoreError& e) {
        report_(e.Said());
        return std::nullopt;
    }
}

} // namespace store

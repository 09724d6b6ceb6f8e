// System variables from the store's system_variables table.
#include "store/store_variable_source.h"

#include "platform/fixed_text.h"

namespace store {

StoreVariableSource::StoreVariableSource(std::shared_ptr<Store> store, ReportError report)
    : store_(std::move(store)), report_(std::move(report)) {}

std::optional<std::string> StoreVariableSource::Value(std::string_view identifier) {
    try {
        return store_->Variable(text::TrimRight(identifier));
    } catch (const StoreError& e) {
        report_(e.what());
        return std::nullopt;
    }
}

} // namespace store

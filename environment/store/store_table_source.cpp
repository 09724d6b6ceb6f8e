// Shared tables from the store.
#include "store/store_table_source.h"

#include "platform/fixed_text.h"

namespace store {
namespace {

constexpr std::string_view kOwnDriver = "SQLite";

} // namespace

StoreTableSource::StoreTableSource(std::shared_ptr<Store> store, ReportError report)
    : store_(std::move(store)), report_(std::move(report)) {}

std::string StoreTableSource::DriverName(std::string_view table) {
    try {
        return store_->DriverName(text::TrimRight(table));
    } catch (const StoreError& e) {
        report_(e.what());
        return std::string(kOwnDriver);
    }
}

bool StoreTableSource::Open(std::string_view table) {
    return store_->HoldsTable(text::TrimRight(table));
}

void StoreTableSource::Close(std::string_view) {}

std::optional<bdcom::TableRecord> StoreTableSource::Record(std::string_view table, int position) {
    try {
        auto record = store_->TableRecord(text::TrimRight(table), position);
        if (!record)
            return std::nullopt;
        return bdcom::TableRecord(record->begin(), record->end());
    } catch (const StoreError& e) {
        report_(e.what());
        return std::nullopt;
    }
}

std::string StoreTableSource::SendDriverCommand(std::string_view table, std::string_view command) {
    try {
        store_->LogDriverCommand(text::TrimRight(table), command);
    } catch (const StoreError& e) {
        report_(e.what());
    }
    return {};
}

} // namespace store

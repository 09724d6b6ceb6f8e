// Shared tables from the store.
#include "environment/store/store_table_source.h"

#include "platform/fixed_text.h"

namespace store {
namespace {

// Answers questions about shared tables: driver names come from the answers MenuAnswers holds,
// while table existence, records and the command log go through Store. Table names lose their
// trailing blanks before each lookup, so a padded name finds the same entry as the bare one. Where
// a StoreError is caught, its text goes to the report callback and the caller gets a fallback
// value.
constexpr std::string_view kOwnDriver = "SQLite";

} // namespace

StoreTableSource::StoreTableSource(std::shared_ptr<Store> store,
                                   std::shared_ptr<MenuAnswers> answers, ReportError report)
    : store_(std::move(store)), answers_(std::move(answers)), report_(std::move(report)) {}

std::string StoreTableSource::DriverName(std::string_view table) {
    try {
        const auto reads = answers_->Held();
        const auto found = reads->drivers.find(text::TrimRight(table));
        return found == reads->drivers.end() ? std::string(kOwnDriver) : found->second;
    } catch (const StoreError& e) {
        report_(e.Said());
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
        report_(e.Said());
        // A failed read looks to the caller just like a position without a record; only the report
        // tells them apart.
        return std::nullopt;
    }
}

std::string StoreTableSource::SendDriverCommand(std::string_view table, std::string_view command) {
    try {
        store_->LogDriverCommand(text::TrimRight(table), command);
    } catch (const StoreError& e) {
        report_(e.Said());
    }
    return {};
}

} // namespace store

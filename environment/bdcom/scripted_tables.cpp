// The scripted table source for tests.
#include "environment/bdcom/scripted_tables.h"

namespace bdcom {

// Answers the table managers from data a test sets beforehand, and logs opens, closes and driver
// commands in call order. Setup, manager calls and inspection share one mutex, and the inspectors
// return copies, so a test can look while other threads are still working. Reading a driver name
// or a record is not logged.
void ScriptedTables::SetDriver(std::string_view table, std::string_view driver) {
    std::lock_guard lock(mutex_);
    drivers_[std::string(table)] = std::string(driver);
}

void ScriptedTables::SetRecords(std::string_view table, std::vector<TableRecord> records) {
    std::lock_guard lock(mutex_);
    // Replaces the table's earlier list. Reading positions live in the managers, so a reader at
    // position 2 asks for record 3 of the new list next.
    records_[std::string(table)] = std::move(records);
}

void ScriptedTables::FailOpen(std::string_view table, bool fail) {
    std::lock_guard lock(mutex_);
    // The lookup by string_view works through std::less<>, and erasing by iterator avoids building
    // a string for the key.
    if (fail)
        failing_.emplace(table);
    else if (const auto found = failing_.find(table); found != failing_.end())
        failing_.erase(found);
}

void ScriptedTables::SetCommandReply(std::string_view reply) {
    std::lock_guard lock(mutex_);
    reply_ = std::string(reply);
}

std::vector<TableOperation> ScriptedTables::Operations() const {
    std::lock_guard lock(mutex_);
    return operations_;
}

std::vector<DriverCommand> ScriptedTables::Commands() const {
    std::lock_guard lock(mutex_);
    std::vector<DriverCommand> commands;
    for (const auto& operation : operations_)
        if (operation.kind == TableOperation::Kind::Command)
            commands.push_back({operation.table, operation.command});
    return commands;
}

void ScriptedTables::ClearOperations() {
    std::lock_guard lock(mutex_);
    // Only the log is emptied; drivers, records, failing tables and the reply stay scripted.
    operations_.clear();
}

std::string ScriptedTables::DriverName(std::string_view table) {
    std::lock_guard lock(mutex_);
    const auto found = drivers_.find(table);
    return found == drivers_.end() ? "SQLite" : found->second;
}

bool ScriptedTables::Open(std::string_view table) {
    std::lock_guard lock(mutex_);
    // Logged before the failure check, so a refused open appears in the log too.
    operations_.push_back({std::string(table), TableOperation::Kind::Open, {}});
    return !failing_.contains(table);
}

void ScriptedTables::Close(std::string_view table) {
    std::lock_guard lock(mutex_);
    operations_.push_back({std::string(table), TableOperation::Kind::Close, {}});
}

std::optional<TableRecord> ScriptedTables::Record(std::string_view table, int position) {
    std::lock_guard lock(mutex_);
    const auto found = records_.find(table);
    // With two records, positions 1 and 2 give indexes 0 and 1, while 0 and 3 give nothing.
    if (found == records_.end() || position < 1 ||
        position > static_cast<int>(found->second.size()))
        return std::nullopt;
    return found->second[static_cast<std::size_t>(position - 1)];
}

std::string ScriptedTables::SendDriverCommand(std::string_view table, std::string_view command) {
    std::lock_guard lock(mutex_);
    operations_.push_back(
        {std::string(table), TableOperation::Kind::Command, std::string(command)});
    // The same reply serves whatever table and command were sent; it is empty until
    // SetCommandReply.
    return reply_;
}

} // namespace bdcom

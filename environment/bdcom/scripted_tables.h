// A table source that a test scripts: each table's driver name and records, tables that cannot be
// opened, and the record of every open, close and driver command (thread-safe).
#pragma once

#include <mutex>
#include <set>
#include <vector>

#include "environment/bdcom/table_source.h"

namespace bdcom {

struct TableOperation {
    enum class Kind { Open, Close, Command };
    std::string table;
    Kind kind = Kind::Command;
    std::string command; // Command only
    bool operator==(const TableOperation&) const = default;
};

struct DriverCommand {
    std::string table;
    std::string command;
    bool operator==(const DriverCommand&) const = default;
};

// Unscripted tables are empty, run on the "SQLite" driver and open.
class ScriptedTables : public TableSource {
  public:
    void SetDriver(std::string_view table, std::string_view driver);
    void SetRecords(std::string_view table, std::vector<TableRecord> records);
    void FailOpen(std::string_view table, bool fail = true);
    void SetCommandReply(std::string_view reply);

    std::vector<TableOperation> Operations() const;
    std::vector<DriverCommand> Commands() const;
    void ClearOperations();

    std::string DriverName(std::string_view table) override;
    bool Open(std::string_view table) override;
    void Close(std::string_view table) override;
    std::optional<TableRecord> Record(std::string_view table, int position) override;
    std::string SendDriverCommand(std::string_view table, std::string_view command) override;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> drivers_;
    std::map<std::string, std::vector<TableRecord>, std::less<>> records_;
    std::set<std::string, std::less<>> failing_;
    std::string reply_;
    std::vector<TableOperation> operations_;
};

} // namespace bdcom

// Where the shared tables' managers take their records and driver from: a source the host or a
// test installs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bdcom {

using TableRecord = std::map<std::string, std::string, std::less<>>; // field name -> text

class TableSource {
  public:
    virtual ~TableSource() = default;
    virtual std::string DriverName(std::string_view table) = 0;
    // False when the table cannot be opened.
    virtual bool Open(std::string_view table) = 0;
    virtual void Close(std::string_view table) = 0;
    // The record at a 1-based position, or nothing past the end (or when it cannot be read).
    virtual std::optional<TableRecord> Record(std::string_view table, int position) = 0;
    virtual std::string SendDriverCommand(std::string_view table, std::string_view command) = 0;
};

// Null restores the default source: every table empty, driver "SQLite", opening succeeds.
void InstallTableSource(std::shared_ptr<TableSource> source);

} // namespace bdcom

// The installable table source and the default one: every table empty, driver "SQLite".
#include "environment/bdcom/installed_table_source.h"

#include <mutex>

namespace bdcom {
namespace {

class EmptyTables : public TableSource {
  public:
    std::string DriverName(std::string_view) override { return "SQLite"; }
    bool Open(std::string_view) override { return true; }
    void Close(std::string_view) override {}
    std::optional<TableRecord> Record(std::string_view, int) override { return std::nullopt; }
    std::string SendDriverCommand(std::string_view, std::string_view) override { return {}; }
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<TableSource> source;
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

void InstallTableSource(std::shared_ptr<TableSource> source) {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    installed.source = std::move(source);
}

std::shared_ptr<TableSource> InstalledTableSource() {
    static const auto empty = std::make_shared<EmptyTables>();
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return installed.source ? installed.source : empty;
}

} // namespace bdcom

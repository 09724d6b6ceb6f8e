// The installable table source and the default one: every table empty, driver "SQLite".
#include "environment/bdcom/installed_table_source.h"

#include "environment/common/installed_service.h"

namespace bdcom {
namespace {

// Supplies the table source in force, falling back to this one when none is installed. Here
// opening succeeds but the first read already finds no record, so a host without data sees empty
// tables rather than errors.
class EmptyTables : public TableSource {
  public:
    std::string DriverName(std::string_view) override { return "SQLite"; }
    bool Open(std::string_view) override { return true; }
    void Close(std::string_view) override {}
    std::optional<TableRecord> Record(std::string_view, int) override { return std::nullopt; }
    std::string SendDriverCommand(std::string_view, std::string_view) override { return {}; }
};

environment::InstalledService<TableSource>& TheInstalled() {
    // Built on first use, so a source can be installed even while other static objects are being
    // initialized.
    static environment::InstalledService<TableSource> installed;
    return installed;
}

} // namespace

void InstallTableSource(std::shared_ptr<TableSource> source) {
    TheInstalled().Install(std::move(source));
}

std::shared_ptr<TableSource> InstalledTableSource() {
    // One shared instance serves each fallback, so no new object is made per lookup.
    static const auto empty = std::make_shared<EmptyTables>();
    return TheInstalled().Get(empty);
}

} // namespace bdcom

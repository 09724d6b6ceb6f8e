// Lists the migrations applied, one line each, and removes the launches past their retention,
// saying how many.
#include "environment/host/init_db.h"

#include <algorithm>
#include <cstdio>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/launch_audit.h"
#include "environment/host/store_hookup.h"
#include "environment/store/location.h"
#include "environment/store/migrations.h"
#include "environment/store/schema.h"
#include "environment/store/site_check.h"
#include "environment/store/store_error.h"

namespace host {

namespace {

// Rows written before such values were refused; they stay until an administrator fixes them.
void ReportPaddedValues(store::Store& store) {
    const auto values = store.PaddedValues();
    if (values.empty())
        return;
    std::printf("%s\n", common::Tr("rows whose value starts or ends with a blank (a user with one "
                                   "cannot sign in, and the menu compares them without their "
                                   "trailing blanks); correct them with SQL:")
                            .c_str());
    for (const auto& value : values)
        std::printf("  %s \"%s\"\n", value.column.c_str(), common::Echoed(value.value).c_str());
}

// What the upgrade mended of a site set up the old way, and what is left for its administrator.
void ReportSiteProblems(const std::vector<common::Message>& before,
                        const std::vector<common::Message>& after) {
    for (const auto& problem : before)
        if (std::ranges::none_of(after, [&](const common::Message& left) {
                return left.English() == problem.English();
            }))
            std::printf("  %s\n",
                        common::Tr("mended: %s", common::SafeLine(problem.Shown())).c_str());
    if (!after.empty())
        std::printf("%s\n", common::Tr("what is still unsafe in this site's database:").c_str());
    for (const auto& problem : after)
        std::printf("  %s\n", common::SafeLine(problem.Shown()).c_str());
}

// The findings before anything is changed, on a connection of their own; none for a file, or a
// database that is not the store or cannot be read (opening it says why).
std::vector<common::Message> SiteProblemsBefore(const Settings& settings) {
    if (!store::IsServerLocation(settings.database))
        return {};
    try {
        store::Database db(settings.database);
        return store::HoldsTheStore(db) ? store::SiteProblems(db) : std::vector<common::Message>();
    } catch (const store::StoreError&) {
        return {};
    }
}

} // namespace

int InitDatabase(const Settings& settings, const std::string& os_user, Notices& notices) {
    const auto before = SiteProblemsBefore(settings);
    const auto store = OpenStore(settings, os_user, notices, store::SchemaUse::Prepare);
    const auto removed = RemoveExpiredLaunches(*store, settings.audit_retention_days, notices);
    const bool removed_some = removed.value_or(0) > 0;
    const auto after = store->SiteProblems();
    const auto& schema = store->Schema();
    const std::string& database = store->Description();
    if (removed_some)
        std::printf("%s\n", RemovalText(*removed, settings.audit_retention_days).Shown().c_str());
    if (!schema.Changed()) {
        std::printf("%s\n",
                    (removed_some ? common::Tr("database %s is at schema version %d already",
                                               database, schema.to)
                                  : common::Tr("database %s is at schema version %d "
                                               "already; nothing to do",
                                               database, schema.to))
                        .c_str());
        ReportPaddedValues(*store);
        ReportSiteProblems(before, after);
        return 0;
    }
    if (schema.Created())
        std::printf("%s\n", common::Tr("created the schema of database %s, with the default data "
                                       "for %s:",
                                       database, store->OnServer() ? store->SessionRole() : os_user)
                                .c_str());
    else
        std::printf("%s\n", common::Tr("upgraded database %s from schema version %d to %d:",
                                       database, schema.from, schema.to)
                                .c_str());
    for (const auto& migration : store::Migrations())
        if (migration.version > schema.from && migration.version <= schema.to)
            std::printf("  %s\n",
                        common::Tr("version %d: %s", migration.version,
                                   common::Message::Catalogued(std::string(migration.what)))
                            .c_str());
    ReportPaddedValues(*store);
    ReportSiteProblems(before, after);
    return 0;
}

} // namespace host

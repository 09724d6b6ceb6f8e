// The security dialogs the store's policy asks for are shown through the window runtime, so they
// appear in whichever front end is installed.
#include "environment/host/store_hookup.h"

#include "environment/host/private_directory.h"

#include "environment/bdcom/table_source.h"
#include "environment/store/location.h"
#include "environment/store/store_security_policy.h"
#include "environment/store/store_table_source.h"
#include "environment/store/store_variable_source.h"
#include "platform/window_runtime.h"

namespace host {
namespace {

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names)
        text += "\n" + name;
    return text;
}

store::SecurityDialogs Dialogs(Notices& notices) {
    return {[&notices](std::string_view procedure) {
                notices.Tell("window of " + std::string(procedure) +
                             " handed to the security service");
            },
            [&notices](const std::vector<std::string>& controls) {
                notices.Tell("security definition opened for " + std::to_string(controls.size()) +
                             " controls");
                winrt::Message("Controls under security:" + Joined(controls), "Security definition",
                               winrt::Icon::Information, winrt::kOk, winrt::kOk);
            }};
}

} // namespace

std::shared_ptr<store::Store> OpenStore(const Settings& settings, const std::string& os_user,
                                        Notices& notices, std::optional<store::SchemaUse> use) {
    if (settings.database.empty())
        throw std::runtime_error("cannot find a place for the database: HOME is not set; "
                                 "name one with --db");
    if (settings.default_database) {
        std::error_code error; // opening the database reports a folder that could not be made
        CreatePrivateDirectories(std::filesystem::path(settings.database).parent_path(), error);
    }
    // On a server the default user of a new database is the role that created it, never an
    // operating-system user.
    const bool on_server = store::IsServerLocation(settings.database);
    auto opened = std::make_shared<store::Store>(
        settings.database, on_server ? std::string() : os_user,
        use.value_or(on_server ? store::SchemaUse::Require : store::SchemaUse::Prepare));
    const auto& schema = opened->Schema();
    if (schema.Created())
        notices.Tell("created database " + opened->Description() + " with the default data for " +
                     (on_server ? opened->SessionRole() : os_user));
    else if (schema.Changed())
        notices.Tell("upgraded database " + opened->Description() + " from schema version " +
                     std::to_string(schema.from) + " to " + std::to_string(schema.to));
    return opened;
}

StoreHookup::StoreHookup(std::shared_ptr<store::Store> store, Notices& notices, bool tables)
    : answers_(std::make_shared<store::MenuAnswers>(store)) {
    auto report = [&notices](const std::string& message) { notices.Tell(message); };
    zeglib::InstallPolicy(
        std::make_shared<store::StoreSecurityPolicy>(answers_, report, Dialogs(notices)));
    varsis::InstallSource(std::make_shared<store::StoreVariableSource>(answers_, report));
    if (tables)
        bdcom::InstallTableSource(
            std::make_shared<store::StoreTableSource>(store, answers_, report));
}

StoreHookup::~StoreHookup() {
    bdcom::InstallTableSource(nullptr);
    varsis::InstallSource(nullptr);
    zeglib::InstallPolicy(nullptr);
}

} // namespace host

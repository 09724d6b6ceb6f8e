// The security dialogs the store's policy asks for are shown through the window runtime, so they
// appear in whichever front end is installed.
#include "environment/host/store_hookup.h"

#include "environment/host/private_directory.h"

#include "environment/common/translation.h"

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
                notices.Tell(common::Text("window of %s handed to the security service",
                                          std::string(procedure)));
            },
            [&notices](const std::vector<std::string>& controls) {
                notices.Tell(common::TextN("security definition opened for %d control",
                                           "security definition opened for %d controls",
                                           controls.size()));
                winrt::Message(common::Tr("Controls under security:") + Joined(controls),
                               common::Tr("Security definition"), winrt::Icon::Information,
                               winrt::kOk, winrt::kOk);
            }};
}

} // namespace

std::shared_ptr<store::Store> OpenStore(const Settings& settings, const std::string& os_user,
                                        Notices& notices, std::optional<store::SchemaUse> use) {
    if (settings.database.empty())
        throw common::Failure(common::Text("cannot find a place for the database: HOME is not "
                                           "set; name one with --db"));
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
        notices.Tell(common::Text("created database %s with the default data for %s",
                                  opened->Description(),
                                  on_server ? opened->SessionRole() : os_user));
    else if (schema.Changed())
        notices.Tell(common::Text("upgraded database %s from schema version %d to %d",
                                  opened->Description(), schema.from, schema.to));
    return opened;
}

StoreHookup::StoreHookup(std::shared_ptr<store::Store> store, Notices& notices, bool tables)
    : answers_(std::make_shared<store::MenuAnswers>(store)) {
    auto report = [&notices](const common::Message& message) { notices.Tell(message); };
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

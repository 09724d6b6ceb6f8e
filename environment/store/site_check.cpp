// The findings come from the server's catalogue and the rights it reports for each role; superusers
// and the tables' owner read everything anyway and are left out.
#include "environment/store/site_check.h"

namespace store {
namespace {

// Roles that sign in, other than superusers and the owner of users, with a right given by name.
constexpr std::string_view kOtherRoles =
    " FROM pg_catalog.pg_roles r WHERE r.rolcanlogin AND NOT r.rolsuper"
    " AND r.oid <> (SELECT relowner FROM pg_catalog.pg_class WHERE oid = to_regclass('users'))";

std::vector<std::string> Texts(Database& db, std::string_view sql) {
    std::vector<std::string> texts;
    auto query = db.Prepare(sql);
    while (query.Step())
        texts.push_back(query.Text(0));
    return texts;
}

} // namespace

std::vector<common::Message> SiteProblems(Database& db) {
    if (!db.OnServer())
        return {};
    std::vector<common::Message> problems;
    for (const auto& table :
         Texts(db, "SELECT t FROM unnest(ARRAY['users', 'refused_procedures', 'control_security',"
                   " 'launch_audit']) AS t JOIN pg_catalog.pg_class c ON c.oid = to_regclass(t)"
                   " WHERE NOT c.relrowsecurity ORDER BY t"))
        problems.push_back(common::Text("row-level security is off for %s: every role that may "
                                        "read it reads every person's rows; kevo-host init-db "
                                        "turns it on",
                                        table));
    for (const auto& role : Texts(db, "SELECT r.rolname" + std::string(kOtherRoles) +
                                          " AND has_column_privilege(r.oid, to_regclass('users'),"
                                          " 'password_hash', 'SELECT') ORDER BY 1"))
        problems.push_back(common::Text("role %s reads every password hash in users; kevo-host "
                                        "init-db takes that right away",
                                        role));
    for (const auto& role :
         Texts(db, "SELECT r.rolname" + std::string(kOtherRoles) +
                       " AND has_table_privilege(r.oid, to_regclass('refused_procedures'),"
                       " 'SELECT') AND NOT EXISTS (SELECT 1 FROM users u WHERE u.name ="
                       " r.rolname) ORDER BY 1"))
        problems.push_back(common::Text(
            "role %s reads the store but is no user of it, as a role shared by workstations is: "
            "give each person a role of their own and revoke this one's rights (REVOKE ALL ON ALL "
            "TABLES IN SCHEMA public FROM %s)",
            role, role));
    return problems;
}

} // namespace store

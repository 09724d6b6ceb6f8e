// The environment's data in one database, a SQLite file or a PostgreSQL server's: users and their
// rights, the security answers, the system variables and the shared tables TAO and VSY. The rest
// of the host does not know which kind it talks to. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "environment/common/translation.h"
#include "environment/store/database.h"
#include "environment/store/menu_reads.h"
#include "environment/store/schema.h"

namespace store {

struct UserRecord {
    std::string name;
    std::string group;
    std::string company;
    std::string paso;
    std::uint8_t a_adi = 0, a_mod = 0, a_bor = 0, a_veronly = 0;
    bool administrator = false; // may read other users' menus and everyone's launches
};

using Record = std::map<std::string, std::string, std::less<>>; // field name -> text

struct DriverCommand {
    std::string table;
    std::string command;
    bool operator==(const DriverCommand&) const = default;
};

// One launch from the menu, or a start that failed.
struct LaunchRecord {
    std::string launched_at; // UTC, "YYYY-MM-DD HH:MM:SS"
    std::string os_user, user;
    std::string key;                    // what was launched: procedure, program or help generator
    std::string row_text;               // the menu row selected when it was launched
    std::string kind;                   // "procedure", "executable", "help generator"
    std::int64_t thread_or_process = 0; // the procedure's thread, the program's process id
    std::string outcome;                // "started", "failed start", "called"
    std::string reason;                 // why a start failed
    std::string launch_id; // unique: the launch is recorded once however often it is sent
    bool operator==(const LaunchRecord&) const = default;
};

// A stored name, group or company that starts or ends with a blank (see migrations.cpp).
struct PaddedValue {
    std::string column; // "users.name"
    std::string value;
};

class Store {
  public:
    // Opens the database the location names (see location.h) and, with SchemaUse::Prepare,
    // creates or upgrades its schema, with the default data for the signed-in user in a new one;
    // an empty user on a server is the role the session signed in as. Throws StoreError with a
    // message for the user when it cannot.
    Store(const std::string& location, std::string_view signed_in_user,
          SchemaUse use = SchemaUse::Prepare);

    // The file's path, or the connection string without any password.
    const std::string& Description() const { return db_.Description(); }
    // True when this store wrote the schema and the default data.
    bool Created() const { return schema_.Created(); }
    // The schema versions before and after opening.
    const SchemaChange& Schema() const { return schema_; }
    // A PostgreSQL server's database, where the server signs persons in as roles of their own.
    bool OnServer() const { return db_.OnServer(); }
    // On a server: the role the session signed in as, and whether the server asked its password.
    std::string SessionRole();
    bool SignedInWithPassword() const { return db_.SignedInWithPassword(); }

    // Every query below throws StoreError when the database cannot be read or written.
    std::optional<UserRecord> User(std::string_view name);
    std::optional<std::string> PasswordHash(std::string_view user);
    // In a file: failed sign-ins in a row under a user name, known or not. One more is counted
    // before each password check, which waits for it, and a success clears them; the count with
    // this one. (A server checks its roles' passwords itself.)
    std::int64_t CountSignInAttempt(std::string_view user);
    void ClearSignInFailures(std::string_view user);
    // False when the user does not exist.
    bool SetPasswordHash(std::string_view user, std::string_view hash);

    // What a menu open of the user asks, in one reading transaction and so from one state of the
    // database. A table that cannot be read is named: "cannot read table control_security ...".
    MenuReads ReadForMenu(std::string_view user);

    // Rows written before such values were refused.
    std::vector<PaddedValue> PaddedValues();
    // What makes a site's database unsafe (see site_check.h).
    std::vector<common::Message> SiteProblems();

    // In one transaction, in order, so that many launches cost one write of the database; a
    // launch whose launch_id the audit holds already is not recorded again.
    void RecordLaunches(const std::vector<LaunchRecord>& launches);
    // Oldest first: those at or after since (empty: all), of one user (empty: everyone's).
    std::vector<LaunchRecord> Launches(std::string_view since, std::string_view user);
    // Removes the launches before a time of the same form; how many it removed.
    std::int64_t RemoveLaunchesBefore(std::string_view time);

    // The shared tables the store holds: TAO and VSY.
    bool HoldsTable(std::string_view table) const;
    std::optional<Record> TableRecord(std::string_view table, int position);
    void LogDriverCommand(std::string_view table, std::string_view command);
    std::vector<DriverCommand> DriverCommands();

    // The first read that failed, if any: after it nothing is written, since what was read to
    // decide a write may be missing.
    std::optional<common::Message> FailedRead();

  private:
    // Runs the work under the lock; a failure says "cannot <what> in database ...", with what as
    // it is when the work fails.
    template <class Work> auto Locked(const common::Message& what, Work&& work);
    // Locked, and a failure is kept as the failed read.
    template <class Work> auto Reading(const common::Message& what, Work&& work);
    // Locked, refused after a failed read.
    template <class Work> auto Writing(const common::Message& what, Work&& work);

    std::mutex mutex_;
    Database db_;
    SchemaChange schema_;
    std::optional<common::Message> failed_read_;
};

} // namespace store

// The store's queries, each a fixed statement with bound parameters, the same text for both
// kinds of database.
#include "environment/store/store.h"

#include <array>

#include "environment/common/echoed_text.h"
#include "environment/store/security_answer.h"
#include "environment/store/site_check.h"
#include "environment/store/store_error.h"
#include "platform/fixed_text.h"

namespace store {
namespace {

// A table name cannot be a bound parameter, so each shared table carries its whole statement, and
// a caller's name only selects an entry.
struct SharedTable {
    std::string_view name;
    std::string_view record_at; // fixed statement: the record at a 0-based position
};

// The column that keeps the order the records were written in; no field of the record.
constexpr std::string_view kRecordOrder = "RECORD_ORDER";

constexpr std::array kSharedTables = {
    SharedTable{"TAO", "SELECT * FROM TAO ORDER BY record_order LIMIT 1 OFFSET ?"},
    SharedTable{"VSY", "SELECT * FROM VSY ORDER BY record_order LIMIT 1 OFFSET ?"},
};

// The pointer leads into a constant array, so it stays valid for the whole run. Null means the
// store does not hold the table.
const SharedTable* FindTable(std::string_view name) {
    for (const auto& table : kSharedTables)
        if (text::EqualIgnoringCase(table.name, name))
            return &table;
    return nullptr;
}

// Keys are held as the security service asks for them, without trailing blanks. Two rows that
// differ only there answer for one key, and the stricter of their answers counts.
template <class Map, class Key> void KeepStricter(Map& answers, Key key, std::string answer) {
    // The answer is passed as a copy, not moved, because it is still needed for the comparison
    // when the key exists already. In that case emplace leaves the held answer alone, and equal
    // strictness keeps the one that was read first.
    const auto [at, added] = answers.emplace(std::move(key), answer);
    if (!added && AnswerStrictness(answer) > AnswerStrictness(at->second))
        at->second = std::move(answer);
}

// "ABC  " and "ABC" both become "ABC", which is how rows that differ only in trailing blanks come
// to share a key. Leading blanks stay.
std::string Trimmed(const Statement& row, int column) {
    return std::string(text::TrimRight(row.Text(column)));
}

// What a menu open reads, table by table, in one reading transaction and so from one state of the
// database; a table that cannot be read is named by its own statement's failure. The user is
// compared as the security service compares it, without trailing blanks on either side.
struct MenuTable {
    std::string_view table; // a failure says it could not be read
    std::string_view sql;
    // A plain function pointer: the lambdas below capture nothing, so they convert to it and the
    // array can be constexpr.
    void (*add)(MenuReads& reads, const Statement& row);
};

// The order matters for the first entry: ReadForMenu binds the user to the front entry alone, and
// only that statement has a placeholder. Another table goes after it, or the binding must change
// too.
constexpr std::array kMenuTables = {
    MenuTable{
        "refused_procedures",
        "SELECT procedure FROM refused_procedures WHERE rtrim(user_name) = rtrim(?)",
        [](MenuReads& reads, const Statement& row) { reads.refused.insert(Trimmed(row, 0)); }},
    MenuTable{"process_control", "SELECT process, answer FROM process_control",
              [](MenuReads& reads, const Statement& row) {
                  // Only the key is trimmed; the answer is kept as stored and interpreted when a
                  // question is asked.
                  KeepStricter(reads.process_control, Trimmed(row, 0), row.Text(1));
              }},
    MenuTable{"control_security",
              "SELECT process, control, user_group, answer FROM control_security",
              [](MenuReads& reads, const Statement& row) {
                  // The three trimmed parts form one key, so answers compete only within the same
                  // process, control and group.
                  KeepStricter(reads.control_security,
                               ControlKey{Trimmed(row, 0), Trimmed(row, 1), Trimmed(row, 2)},
                               row.Text(3));
              }},
    MenuTable{"system_variables", "SELECT identifier, value FROM system_variables",
              [](MenuReads& reads, const Statement& row) {
                  // Unlike the security keys, identifiers and values are passed on untrimmed.
                  reads.variables.emplace(row.Text(0), row.Text(1));
              }},
    MenuTable{"table_drivers", "SELECT table_name, driver FROM table_drivers",
              [](MenuReads& reads, const Statement& row) {
                  reads.drivers.emplace(row.Text(0), row.Text(1));
              }},
};

} // namespace

namespace {

// Takes no lock itself. The constructor calls it before other threads can have the store, and
// SessionRole calls it from inside Reading.
std::string RoleOf(Database& db) {
    auto query = db.Prepare("SELECT session_user");
    return query.Step() ? query.Text(0) : std::string();
}

} // namespace

// Members are initialised in the order of their declaration, so db_ is open before schema_ uses
// it. The server is asked for the role only when no user was given; OnServer is tested first
// because session_user is PostgreSQL's and a SQLite file has no such name. Failures here do not
// pass through Locked, so they keep the message they were thrown with.
Store::Store(const std::string& location, std::string_view signed_in_user, SchemaUse use)
    : db_(location),
      schema_(PrepareSchema(
          db_, signed_in_user.empty() && db_.OnServer() ? RoleOf(db_) : std::string(signed_in_user),
          use)) {}

template <class Work> auto Store::Locked(const common::Message& what, Work&& work) {
    // The mutex is not recursive: work that called another locking method of the store, such as
    // User or FailedRead, would deadlock. Work therefore uses db_ directly.
    std::lock_guard lock(mutex_);
    try {
        // what is a reference and is read only if the work fails, so work may change the message
        // while it proceeds, as ReadForMenu does. RefusesTheData is carried over to the new error,
        // so a caller can still tell refused values from a failed connection.
        return work();
    } catch (const StoreError& e) {
        // TRANSLATORS: the first %s says what could not be done ("read table users").
        throw StoreError(
            common::Text("cannot %s in database %s: %s", what, db_.Description(), e.Said()),
            e.RefusesTheData());
    }
}

template <class Work> auto Store::Reading(const common::Message& what, Work&& work) {
    try {
        return Locked(what, std::forward<Work>(work));
    } catch (const StoreError& e) {
        // Locked has released the mutex by the time its exception arrives here, so it can and must
        // be taken again to guard failed_read_.
        std::lock_guard lock(mutex_);
        // The first failure is kept, since later ones may only follow from it. It is the full
        // message, already wrapped by Locked. Nothing resets it, so Writing refuses for the rest
        // of this store's life.
        if (!failed_read_)
            failed_read_ = e.Said();
        throw;
    }
}

template <class Work> auto Store::Writing(const common::Message& what, Work&& work) {
    // Checked before Locked because FailedRead takes the same mutex. The error quotes the earlier
    // failure, as in "cannot record launches in table launch_audit in database X: nothing is
    // written after a failed read (cannot read table users in database X: ...)".
    if (const auto failed = FailedRead())
        throw StoreError(common::Text("cannot %s in database %s: nothing is written after a "
                                      "failed read (%s)",
                                      what, db_.Description(), *failed));
    return Locked(what, std::forward<Work>(work));
}

// Returns a copy made under the lock, so the caller can use it while other threads go on reading.
std::optional<common::Message> Store::FailedRead() {
    std::lock_guard lock(mutex_);
    return failed_read_;
}

std::string Store::SessionRole() {
    return Reading(common::Text("read the session's role"), [&] { return RoleOf(db_); });
}

std::optional<UserRecord> Store::User(std::string_view name) {
    return Reading(common::Text("read table %s", "users"), [&]() -> std::optional<UserRecord> {
        // Not the password hash: on a server no session but the owner's may read it.
        auto query = db_.Prepare("SELECT name, user_group, company, paso, a_adi, a_mod, a_bor,"
                                 " a_veronly, administrator FROM users WHERE name = ?");
        // The name must match exactly here, trailing blanks included, unlike in ReadForMenu, which
        // trims both sides.
        query.Bind(name);
        if (!query.Step())
            return std::nullopt;
        // A right is one byte (ZEG:A_ADI and the others); a larger value is never cut to fit.
        const auto flag = [&](int column) {
            // A cast alone would turn 256 into 0 and 300 into 44, a different right without any
            // notice. Both throw instead, as does -1, while 0 and 255 pass. The throw happens
            // inside Reading, so one bad right also counts as a failed read and stops later
            // writes.
            const std::int64_t value = query.Integer(column);
            if (value < 0 || value > 255)
                throw StoreError(common::Text("users.%s of %s is %d, but a right holds 0 to 255",
                                              query.ColumnName(column), common::Echoed(name),
                                              value));
            return static_cast<std::uint8_t>(value);
        };
        // The numbers are positions in the SELECT list above, so columns and fields must change
        // together. A NULL administrator reads as 0 and so as false.
        return UserRecord{query.Text(0), query.Text(1), query.Text(2),
                          query.Text(3), flag(4),       flag(5),
                          flag(6),       flag(7),       query.Integer(8) != 0};
    });
}

std::optional<std::string> Store::PasswordHash(std::string_view user) {
    return Reading(common::Text("read table %s", "users"), [&]() -> std::optional<std::string> {
        auto query = db_.Prepare("SELECT password_hash FROM users WHERE name = ?");
        query.Bind(user);
        // An unknown user and a user without a hash give the same empty result; the caller cannot
        // tell them apart from this.
        if (!query.Step() || query.IsNull(0))
            return std::nullopt;
        return query.Text(0);
    });
}

std::int64_t Store::CountSignInAttempt(std::string_view user) {
    // Uses Locked rather than Writing, so attempts are still counted after a failed read.
    return Locked(common::Text("count a sign-in attempt"), [&] {
        // The database adds the one and returns the new count in a single statement, so two
        // processes counting at once cannot both get the same number. A user's first attempt
        // inserts 1, the next makes it 2, until ClearSignInFailures removes the row and counting
        // starts again at 1.
        auto counted = db_.Prepare(
            "INSERT INTO sign_in_failures (user_name, failures, last_failure_at)"
            " VALUES (?, 1, CURRENT_TIMESTAMP) ON CONFLICT (user_name) DO UPDATE"
            " SET failures = sign_in_failures.failures + 1, last_failure_at = CURRENT_TIMESTAMP"
            " RETURNING failures");
        counted.Bind(user);
        return counted.Step() ? counted.Integer(0) : 1;
    });
}

void Store::ClearSignInFailures(std::string_view user) {
    Locked(common::Text("clear the failed sign-ins"), [&] {
        // Removing nothing is no error, so this can be called for a user without failures. It uses
        // Locked for the same reason as the counting.
        db_.Prepare("DELETE FROM sign_in_failures WHERE user_name = ?").Bind(user).Run();
    });
}

bool Store::SetPasswordHash(std::string_view user, std::string_view hash) {
    // One statement, which waits for another writer like any other write; a query run before it
    // in the same transaction could not.
    return Writing(common::Text("store a password hash in table users"), [&] {
        // RETURNING gives a row for an updated user, so Step is true exactly when the name was
        // found. The binds follow the placeholders in the text: the hash first, then the name.
        return db_.Prepare("UPDATE users SET password_hash = ? WHERE name = ? RETURNING name")
            .Bind(hash)
            .Bind(user)
            .Step();
    });
}

MenuReads Store::ReadForMenu(std::string_view user) {
    const common::Message all = common::Text("read the menu's security answers");
    // Passed to Reading by reference and changed as the work goes on. If control_security fails,
    // the message says "cannot read table control_security" instead of naming the whole menu read.
    common::Message doing = all; // what a failure now would say could not be done
    return Reading(doing, [&] {
        MenuReads reads;
        reads.user = user;
        db_.InReadTransaction([&] {
            for (const MenuTable& table : kMenuTables) {
                doing = common::Text("read table %s", std::string(table.table));
                auto rows = db_.Prepare(table.sql);
                // Compares addresses to find the front entry, the one statement that takes the
                // user.
                if (&table == &kMenuTables.front())
                    rows.Bind(user);
                while (rows.Step())
                    table.add(reads, rows);
            }
            // Past the last table, a failure in ending the transaction belongs to no single table,
            // so the general text is put back.
            doing = all;
        });
        // Reached only when each table was read; a failure leaves by exception and the partly
        // filled reads are dropped.
        return reads;
    });
}

std::vector<PaddedValue> Store::PaddedValues() {
    // A failure here is reported but not kept as a failed read, so this check cannot block later
    // writes.
    return Locked(common::Text("look for values with blanks at either end"), [&] {
        // Each SELECT labels its rows with the column they came from. trim removes blanks at both
        // ends, so " AB" and "AB " are both found. A user with a padded name and a padded group
        // gives two entries, and NULL values give none.
        auto query = db_.Prepare(
            "SELECT 'users.name', name FROM users WHERE name <> trim(name)"
            " UNION ALL SELECT 'users.user_group', user_group FROM users"
            " WHERE user_group <> trim(user_group)"
            " UNION ALL SELECT 'users.company', company FROM users WHERE company <> trim(company)"
            " UNION ALL SELECT 'refused_procedures.user_name', user_name FROM refused_procedures"
            " WHERE user_name <> trim(user_name)"
            " UNION ALL SELECT 'control_security.user_group', user_group FROM control_security"
            " WHERE user_group <> trim(user_group)");
        std::vector<PaddedValue> values;
        while (query.Step())
            values.push_back({query.Text(0), query.Text(1)});
        return values;
    });
}

std::vector<common::Message> Store::SiteProblems() {
    // The qualification is needed: inside the class, the bare name would find this method and not
    // the free function.
    return Locked(common::Text("check the site's rights"),
                  [&] { return store::SiteProblems(db_); });
}

void Store::RecordLaunches(const std::vector<LaunchRecord>& launches) {
    Writing(common::Text("record launches in table %s", "launch_audit"), [&] {
        // An insert that fails throws out of the loop, so the launches after it are not tried. The
        // whole list can be sent again, because those with a launch_id already held are skipped.
        db_.InTransaction([&] {
            // NULLIF stores an empty launch_id as NULL. NULLs do not conflict with each other
            // under a unique constraint, so launches without an id are each recorded, while a
            // repeated id is ignored.
            for (const auto& launch : launches)
                db_.Prepare("INSERT INTO launch_audit (launched_at, os_user, user_name,"
                            " procedure_key, row_text, kind, thread_or_process, outcome, reason,"
                            " launch_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, NULLIF(?, ''))"
                            " ON CONFLICT (launch_id) DO NOTHING")
                    .Bind(launch.launched_at)
                    .Bind(launch.os_user)
                    .Bind(launch.user)
                    .Bind(launch.key)
                    .Bind(launch.row_text)
                    .Bind(launch.kind)
                    .Bind(launch.thread_or_process)
                    .Bind(launch.outcome)
                    .Bind(launch.reason)
                    .Bind(launch.launch_id)
                    .Run();
        });
    });
}

std::vector<LaunchRecord> Store::Launches(std::string_view since, std::string_view user) {
    return Reading(common::Text("read table %s", "launch_audit"), [&] {
        // launched_at is text with fixed-width parts from year down to second, so comparing it as
        // text orders it by time, and an empty since comes before any of them. COALESCE turns the
        // NULL of a launch without an id back into the empty text RecordLaunches was given.
        auto query = db_.Prepare("SELECT launched_at, os_user, user_name, procedure_key, row_text,"
                                 " kind, thread_or_process, outcome, reason,"
                                 " COALESCE(launch_id, '') FROM launch_audit"
                                 " WHERE launched_at >= ? AND (? = '' OR user_name = ?)"
                                 " ORDER BY id");
        // The user is bound twice because the condition has two placeholders for it: one tests for
        // empty, the other compares.
        query.Bind(since).Bind(user).Bind(user);
        std::vector<LaunchRecord> launches;
        while (query.Step())
            launches.push_back({query.Text(0), query.Text(1), query.Text(2), query.Text(3),
                                query.Text(4), query.Text(5), query.Integer(6), query.Text(7),
                                query.Text(8), query.Text(9)});
        return launches;
    });
}

std::int64_t Store::RemoveLaunchesBefore(std::string_view time) {
    // The limit is exclusive: a launch at exactly that time stays. Old launches can be removed
    // even after a failed read, since this does not go through Writing.
    return Locked(common::Text("remove old launches from the audit"), [&] {
        // One statement, so the number is what it removed.
        return db_.Prepare("DELETE FROM launch_audit WHERE launched_at < ?").Bind(time).Run();
    });
}

// Needs no lock, as it looks only at the constant list and not at the database.
bool Store::HoldsTable(std::string_view table) const {
    return FindTable(table) != nullptr;
}

std::optional<Record> Store::TableRecord(std::string_view table, int position) {
    const SharedTable* shared = FindTable(table);
    // An unknown table or a position below 1 is answered as no record, without a query and so
    // without a possible failed read.
    if (!shared || position < 1)
        return std::nullopt;
    return Reading(common::Text("read table %s", std::string(shared->name)),
                   [&]() -> std::optional<Record> {
                       auto query = db_.Prepare(shared->record_at);
                       // Positions count from 1 and OFFSET from 0: position 1 skips no rows,
                       // position 3 skips two. A position past the end gives no row and so no
                       // record.
                       query.Bind(static_cast<std::int64_t>(position - 1));
                       if (!query.Step())
                           return std::nullopt;
                       // The tables' fields are named in capitals; PostgreSQL gives unquoted names
                       // in lower case.
                       Record record;
                       // SELECT * takes whatever columns the table has, so a new column appears in
                       // the record without a change here. A NULL becomes empty text.
                       for (int column = 0; column < query.ColumnCount(); ++column)
                           record[text::Upper(query.ColumnName(column))] = query.Text(column);
                       // SELECT * also brings the ordering column. It is erased after the names
                       // were put in capitals, so one spelling matches both databases.
                       record.erase(std::string(kRecordOrder));
                       return record;
                   });
}

void Store::LogDriverCommand(std::string_view table, std::string_view command) {
    // Goes through Writing, so a command is refused once a read has failed. The table name is
    // stored as given, without a check against the shared tables.
    Writing(common::Text("record a driver command in table %s", "driver_commands"), [&] {
        db_.Prepare("INSERT INTO driver_commands (table_name, command) VALUES (?, ?)")
            .Bind(table)
            .Bind(command)
            .Run();
    });
}

std::vector<DriverCommand> Store::DriverCommands() {
    return Reading(common::Text("read table %s", "driver_commands"), [&] {
        std::vector<DriverCommand> commands;
        // Ordered by id, since without it the database may return the rows in any order.
        auto query = db_.Prepare("SELECT table_name, command FROM driver_commands ORDER BY id");
        while (query.Step())
            commands.push_back({query.Text(0), query.Text(1)});
        return commands;
    });
}

} // namespace store

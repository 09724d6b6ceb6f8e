// The store's queries, each a fixed statement with bound parameters.
#include "store/store.h"

#include <array>

#include "platform/fixed_text.h"
#include "store/schema.h"
#include "store/store_error.h"

namespace store {
namespace {

struct SharedTable {
    std::string_view name;
    std::string_view first_records; // fixed statement: the record at a 1-based position
};

constexpr std::array kSharedTables = {
    SharedTable{"TAO", "SELECT * FROM TAO ORDER BY rowid LIMIT 1 OFFSET ?"},
    SharedTable{"VSY", "SELECT * FROM VSY ORDER BY rowid LIMIT 1 OFFSET ?"},
};

const SharedTable* FindTable(std::string_view name) {
    for (const auto& table : kSharedTables)
        if (text::EqualIgnoringCase(table.name, name))
            return &table;
    return nullptr;
}

std::string FirstText(Statement& query) {
    return query.Step() ? query.Text(0) : std::string();
}

constexpr std::string_view kDefaultDriver = "SQLite";

} // namespace

Store::Store(const std::filesystem::path& path, std::string_view signed_in_user)
    : db_(path), schema_(PrepareSchema(db_, signed_in_user)) {}

template <class Work> auto Store::Locked(std::string_view what, Work&& work) {
    std::lock_guard lock(mutex_);
    try {
        return work();
    } catch (const StoreError& e) {
        throw StoreError("cannot " + std::string(what) + " in database " + db_.Path().string() +
                         ": " + e.what());
    }
}

std::optional<UserRecord> Store::User(std::string_view name) {
    return Locked("read user", [&]() -> std::optional<UserRecord> {
        auto query = db_.Prepare("SELECT name, user_group, company, paso, a_adi, a_mod, a_bor,"
                                 " a_veronly, password_hash IS NOT NULL FROM users WHERE name = ?");
        query.Bind(name);
        if (!query.Step())
            return std::nullopt;
        const auto flag = [&](int column) {
            return static_cast<std::uint8_t>(query.Integer(column));
        };
        return UserRecord{query.Text(0), query.Text(1), query.Text(2),
                          query.Text(3), flag(4),       flag(5),
                          flag(6),       flag(7),       query.Integer(8) != 0};
    });
}

std::optional<std::string> Store::PasswordHash(std::string_view user) {
    return Locked("read password hash", [&]() -> std::optional<std::string> {
        auto query = db_.Prepare("SELECT password_hash FROM users WHERE name = ?");
        query.Bind(user);
        if (!query.Step() || query.IsNull(0))
            return std::nullopt;
        return query.Text(0);
    });
}

bool Store::SetPasswordHash(std::string_view user, std::string_view hash) {
    return Locked("store password hash", [&] {
        auto exists = db_.Prepare("SELECT 1 FROM users WHERE name = ?");
        exists.Bind(user);
        if (!exists.Step())
            return false;
        db_.Prepare("UPDATE users SET password_hash = ? WHERE name = ?")
            .Bind(hash)
            .Bind(user)
            .Run();
        return true;
    });
}

bool Store::IsRefused(std::string_view user, std::string_view procedure) {
    return Locked("read refused procedures", [&] {
        auto query =
            db_.Prepare("SELECT 1 FROM refused_procedures WHERE user_name = ? AND procedure = ?");
        query.Bind(user).Bind(procedure);
        return query.Step();
    });
}

std::string Store::ProcessControl(std::string_view process) {
    return Locked("read process control", [&] {
        auto query = db_.Prepare("SELECT answer FROM process_control WHERE process = ?");
        query.Bind(process);
        return FirstText(query);
    });
}

std::string Store::ControlSecurity(std::string_view process, std::string_view control,
                                   std::string_view group) {
    return Locked("read control security", [&] {
        auto query = db_.Prepare("SELECT answer FROM control_security"
                                 " WHERE process = ? AND control = ? AND user_group = ?");
        query.Bind(process).Bind(control).Bind(group);
        return FirstText(query);
    });
}

std::optional<std::string> Store::Variable(std::string_view identifier) {
    return Locked("read system variable", [&]() -> std::optional<std::string> {
        auto query = db_.Prepare("SELECT value FROM system_variables WHERE identifier = ?");
        query.Bind(identifier);
        if (!query.Step())
            return std::nullopt;
        return query.Text(0);
    });
}

bool Store::HoldsTable(std::string_view table) const {
    return FindTable(table) != nullptr;
}

std::string Store::DriverName(std::string_view table) {
    return Locked("read table driver", [&] {
        auto query = db_.Prepare("SELECT driver FROM table_drivers WHERE table_name = ?");
        query.Bind(table);
        return query.Step() ? query.Text(0) : std::string(kDefaultDriver);
    });
}

std::optional<Record> Store::TableRecord(std::string_view table, int position) {
    const SharedTable* shared = FindTable(table);
    if (!shared || position < 1)
        return std::nullopt;
    return Locked("read table " + std::string(shared->name), [&]() -> std::optional<Record> {
        auto query = db_.Prepare(shared->first_records);
        query.Bind(static_cast<std::int64_t>(position - 1));
        if (!query.Step())
            return std::nullopt;
        Record record;
        for (int column = 0; column < query.ColumnCount(); ++column)
            record[query.ColumnName(column)] = query.Text(column);
        return record;
    });
}

void Store::LogDriverCommand(std::string_view table, std::string_view command) {
    Locked("record driver command", [&] {
        db_.Prepare("INSERT INTO driver_commands (table_name, command) VALUES (?, ?)")
            .Bind(table)
            .Bind(command)
            .Run();
    });
}

std::vector<DriverCommand> Store::DriverCommands() {
    return Locked("read driver commands", [&] {
        std::vector<DriverCommand> commands;
        auto query = db_.Prepare("SELECT table_name, command FROM driver_commands ORDER BY id");
        while (query.Step())
            commands.push_back({query.Text(0), query.Text(1)});
        return commands;
    });
}

} // namespace store

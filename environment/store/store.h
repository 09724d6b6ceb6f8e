// The environment's data in one SQLite file: users and their rights, the security answers, the
// system variables and the shared tables TAO and VSY. Safe to use from several threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/database.h"
#include "store/schema.h"

namespace store {

struct UserRecord {
    std::string name;
    std::string group;
    std::string company;
    std::string paso;
    std::uint8_t a_adi = 0, a_mod = 0, a_bor = 0, a_veronly = 0;
    bool has_password = false;
};

using Record = std::map<std::string, std::string, std::less<>>; // field name -> text

struct DriverCommand {
    std::string table;
    std::string command;
    bool operator==(const DriverCommand&) const = default;
};

class Store {
  public:
    // Opens the store at the path, creating it with the default data for the signed-in user when
    // no file is there. Throws StoreError with a message for the user when it cannot.
    Store(const std::filesystem::path& path, std::string_view signed_in_user);

    const std::filesystem::path& Path() const { return db_.Path(); }
    // True when this store wrote the schema and the default data.
    bool Created() const { return schema_.Created(); }
    // The schema versions before and after opening.
    const SchemaChange& Schema() const { return schema_; }

    // Every query below throws StoreError when the database cannot be read or written.
    std::optional<UserRecord> User(std::string_view name);
    std::optional<std::string> PasswordHash(std::string_view user);
    // False when the user does not exist.
    bool SetPasswordHash(std::string_view user, std::string_view hash);

    bool IsRefused(std::string_view user, std::string_view procedure);
    std::string ProcessControl(std::string_view process);
    std::string ControlSecurity(std::string_view process, std::string_view control,
                                std::string_view group);
    std::optional<std::string> Variable(std::string_view identifier);

    // The shared tables the store holds: TAO and VSY.
    bool HoldsTable(std::string_view table) const;
    std::string DriverName(std::string_view table);
    std::optional<Record> TableRecord(std::string_view table, int position);
    void LogDriverCommand(std::string_view table, std::string_view command);
    std::vector<DriverCommand> DriverCommands();

  private:
    template <class Work> auto Locked(std::string_view what, Work&& work);

    std::mutex mutex_;
    Database db_;
    SchemaChange schema_;
};

} // namespace store

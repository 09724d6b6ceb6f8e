// Choosing the connection by the location.
#include "environment/store/database.h"

#include "environment/store/location.h"
#include "environment/store/postgresql_connection.h"
#include "environment/store/sqlite_connection.h"
#include "environment/store/store_error.h"

namespace store {
namespace {

std::unique_ptr<Connection> Connect(const std::string& location) {
    if (IsServerLocation(location))
        return std::make_unique<PostgresqlConnection>(location);
    return std::make_unique<SqliteConnection>(location);
}

} // namespace

Database::Database(const std::string& location) : connection_(Connect(location)) {}

void Database::RollBack() noexcept {
    try {
        Execute("ROLLBACK");
    } catch (const StoreError&) {
    }
}

} // namespace store

// The store's database, whichever kind the location names: a SQLite file or a PostgreSQL server.
// The connection is closed when this object goes out of scope.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "environment/store/connection.h"
#include "environment/store/statement.h"

namespace store {

class Database {
  public:
    // Opens the SQLite file at a path, creating an empty one only when none exists there, or
    // connects to the server a connection string names (see location.h).
    explicit Database(const std::string& location);

    // The file's path, or the connection string without any password.
    const std::string& Description() const { return connection_->Description(); }
    const Dialect& SqlDialect() const { return connection_->SqlDialect(); }
    bool OnServer() const { return &SqlDialect() == &PostgresqlDialect(); }
    bool SignedInWithPassword() const { return connection_->SignedInWithPassword(); }

    Statement Prepare(std::string_view sql) { return Statement(*connection_, sql); }
    // Runs statements without parameters (the schema).
    void Execute(std::string_view sql) { connection_->Execute(sql); }
    // Runs the work in one writing transaction, rolled back when it throws.
    template <class Work> void InTransaction(Work&& work) {
        InTransactionBegunBy(SqlDialect().begin_write, std::forward<Work>(work));
    }
    // Runs reads in one transaction that sees one state of the database throughout.
    template <class Work> void InReadTransaction(Work&& work) {
        InTransactionBegunBy(SqlDialect().begin_read, std::forward<Work>(work));
    }

  private:
    template <class Work> void InTransactionBegunBy(std::string_view begin, Work&& work) {
        Execute(begin);
        try {
            work();
            Execute("COMMIT");
        } catch (...) {
            RollBack();
            throw;
        }
    }
    // The work's failure is what is reported; a failed rollback (a lost connection) leaves nothing
    // to undo.
    void RollBack() noexcept;

    std::unique_ptr<Connection> connection_;
};

} // namespace store

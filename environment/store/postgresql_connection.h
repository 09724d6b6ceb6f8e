// A connection to a PostgreSQL server through libpq. The password comes only from libpq's own
// sources (~/.pgpass, the file PGPASSFILE names, a service file); TLS is asked for with sslmode in
// the connection string. A connection the server dropped is opened again at the next use.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "environment/common/translation.h"
#include "environment/store/connection.h"

struct pg_conn;

namespace store {

// The PostgreSQL major version the store works with.
inline constexpr int kServerMajorVersion = 15;

// The connection string as messages show it: its settings as key='value' pairs, without any
// password. Throws StoreError, without echoing the string, when libpq cannot parse it.
std::string DescribeConnectionString(const std::string& connection_string);
// Whether the connection string holds a password, which a connection refuses. Throws StoreError as
// DescribeConnectionString does.
bool ConnectionStringHoldsPassword(const std::string& connection_string);

// Nothing when the server's version (as libpq gives it, 150004 for 15.4) is one the store works
// with, else the reason it is not.
std::optional<common::Message> ServerVersionProblem(int server_version);

class PostgresqlConnection : public Connection {
  public:
    // Connects; throws StoreError when the string is malformed or holds a password, the server
    // cannot be reached or refuses the role, or is of another major version.
    explicit PostgresqlConnection(const std::string& connection_string);
    ~PostgresqlConnection() override;
    PostgresqlConnection(const PostgresqlConnection&) = delete;
    PostgresqlConnection& operator=(const PostgresqlConnection&) = delete;

    const Dialect& SqlDialect() const override { return PostgresqlDialect(); }
    const std::string& Description() const override { return description_; }
    Result Run(std::string_view sql, const std::vector<Parameter>& parameters) override;
    void Execute(std::string_view sql) override;
    bool SignedInWithPassword() const override;

  private:
    // A statement is sent with its text the first time and prepared on the server the second, so
    // a short-lived program spends no round trip preparing what it runs once.
    struct Known {
        std::string numbered; // with $1, $2...
        std::string name;     // empty until prepared
        int parameters = 0;   // how many values it takes
    };
    void EnsureConnected();
    void PinSearchPath();
    Known& Find(std::string_view sql, int parameter_count);

    std::string description_;
    pg_conn* connection_ = nullptr;
    std::map<std::string, Known, std::less<>> statements_; // by SQL as the store writes it
    int prepared_count_ = 0;
};

} // namespace store

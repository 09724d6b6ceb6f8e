// Reading a statement's answer. Integers arrive as their decimal text from both databases.
#include "environment/store/statement.h"

#include <charconv>

#include "environment/store/store_error.h"

namespace store {

// Holds a reference to the connection, which must outlive the statement, and its own copy of the
// SQL text.
Statement::Statement(Connection& connection, std::string_view sql)
    : connection_(connection), sql_(sql) {}

Statement& Statement::Bind(std::string_view value) {
    parameters_.emplace_back(std::string(value));
    return *this;
}

Statement& Statement::Bind(std::int64_t value) {
    parameters_.emplace_back(value);
    return *this;
}

bool Statement::Step() {
    // The statement runs here once. Later Steps walk the held result, so a Bind after the first
    // Step no longer has an effect.
    if (!result_)
        result_ = connection_.Run(sql_, parameters_);
    if (next_row_ >= result_->rows.size())
        return false;
    // One past the current row: 0 before the first Step, 1 while rows[0] is read. It stays put at
    // the end, so the last row remains readable.
    ++next_row_;
    return true;
}

std::int64_t Statement::Run() {
    // The first Step fills result_, even when no row comes back, so changed can be read
    // afterwards.
    while (Step()) {
    }
    return result_->changed;
}

int Statement::ColumnCount() const {
    return result_ ? static_cast<int>(result_->columns.size()) : 0;
}

std::string Statement::ColumnName(int column) const {
    return result_->columns.at(static_cast<std::size_t>(column));
}

const std::optional<std::string>& Statement::Value(int column) const {
    if (!result_ || next_row_ == 0)
        throw StoreError(common::Text("no row to read"));
    return result_->rows[next_row_ - 1].at(static_cast<std::size_t>(column));
}

std::string Statement::Text(int column) const {
    return Value(column).value_or(std::string());
}

std::int64_t Statement::Integer(int column) const {
    const auto& value = Value(column);
    std::int64_t number = 0;
    // NULL gives 0, and so does text that is no number or overflows, since from_chars then leaves
    // number untouched.
    if (value)
        std::from_chars(value->data(), value->data() + value->size(), number);
    return number;
}

bool Statement::IsNull(int column) const {
    return !Value(column).has_value();
}

} // namespace store

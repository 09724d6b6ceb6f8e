// The error the store raises at its edge: a "cannot <verb> <object>" message meant for the user,
// and the callback through which the store's adapters pass such messages on instead.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace store {

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using ReportError = std::function<void(const std::string& message)>;

} // namespace store

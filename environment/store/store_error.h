// The error the store raises at its edge: a "cannot <verb> <object>" message meant for the user,
// in English and in the person's language, and the callback through which the store's adapters
// pass such messages on instead.
#pragma once

#include <functional>

#include "environment/common/translation.h"

namespace store {

class StoreError : public common::Failure {
  public:
    // refuses_the_data: the database refused the values themselves (a constraint they break, a
    // value that does not fit its column), not the connection or the moment: sending the same
    // values again is refused again unless the database is changed.
    explicit StoreError(common::Message message, bool refuses_the_data = false)
        : common::Failure(std::move(message)), refuses_the_data_(refuses_the_data) {}
    bool RefusesTheData() const { return refuses_the_data_; }

  private:
    bool refuses_the_data_;
};

using ReportError = std::function<void(const common::Message& message)>;

} // namespace store

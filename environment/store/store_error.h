// The error the store raises at its edge: a "cannot <verb> <object>" message meant for the user,
// in English and in the person's language, and the callback through which the store's adapters
// pass such messages on instead.
#pragma once

#include <functional>

#include "environment/common/translation.h"

namespace store {

class StoreError : public common::Failure {
  public:
    using common::Failure::Failure;
};

using ReportError = std::function<void(const common::Message& message)>;

} // namespace store

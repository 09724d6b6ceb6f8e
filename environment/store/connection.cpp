// The check both connections make before a statement runs.
#include "environment/store/connection.h"

#include "environment/store/store_error.h"

namespace store {

void CheckParameterCount(int taken, std::size_t given) {
    if (taken < 0 || static_cast<std::size_t>(taken) != given)
        throw StoreError("the statement takes " + std::to_string(taken) + " values, not " +
                         std::to_string(given));
}

} // namespace store

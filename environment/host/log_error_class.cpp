// Errors to the log instead of the standard error, which the terminal front end owns.
#include "environment/host/log_error_class.h"

#include <string>

namespace host {

void LogErrorClass::Throw(int code, std::string_view message) {
    const std::string procedure = ProcedureName();
    log_.Write("error " + std::to_string(code) +
               (procedure.empty() ? std::string() : " in " + procedure) + ": " +
               std::string(message));
    if (status_ != nullptr)
        status_->SetLastCode(code);
}

} // namespace host

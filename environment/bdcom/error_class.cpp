// The framework's error manager: reports errors for the procedure in force.
#include "platform/shared_data.h"

#include <cstdio>

// Writes each reported error to stderr behind the name of the current procedure, and also leaves
// its code in the status object when Init has attached one.
ErrorClass::~ErrorClass() = default;

void ErrorClass::Init(ErrorStatusClass* status) {
    status_ = status;
}

void ErrorClass::Kill() {
    status_ = nullptr;
}

void ErrorClass::SetProcedureName(std::optional<std::string_view> name) {
    std::lock_guard lock(mutex_);
    // No name clears the stored one, so the next report begins with ": ".
    procedure_name_ = name ? std::string(*name) : std::string();
}

std::string ErrorClass::ProcedureName() const {
    std::lock_guard lock(mutex_);
    return procedure_name_;
}

void ErrorClass::Throw(int code, std::string_view message) {
    if (status_ != nullptr)
        status_->SetLastCode(code);
    // ProcedureName takes the lock itself and returns a copy, so the name's lock is free during
    // the output.
    const std::string report = ProcedureName() + ": " + std::string(message) + "\n";
    std::fputs(report.c_str(), stderr);
}

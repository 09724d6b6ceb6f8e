// The security service's answers taken from the store: refused procedures per user, the
// process-control answers and the control-security answers per process, control and user group.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "environment/store/menu_answers.h"
#include "environment/store/store_error.h"
#include "environment/zeglib/security_policy.h"

namespace store {

// What the host shows for the two operations that hand the window to the security service.
struct SecurityDialogs {
    std::function<void(std::string_view procedure)> hand_window;
    std::function<void(const std::vector<std::string>& controls)> define_security;
};

// A database failure, or an answer that is not readable text, is reported and answered by
// refusing: the procedure is not granted, the process is under control, a control or group is
// hidden.
class StoreSecurityPolicy : public zeglib::SecurityPolicy {
  public:
    StoreSecurityPolicy(std::shared_ptr<MenuAnswers> answers, ReportError report,
                        SecurityDialogs dialogs);

    bool MayUse(std::string_view user, std::string_view application,
                std::string_view procedure) override;
    // Checks that read the user's refused procedures once, at the first question, and answer
    // each later one from them; process control is asked as ProcessControl answers it.
    std::unique_ptr<ZEGLIB::AccessChecks> ChecksFor(std::string_view user,
                                                    std::string_view application) override;
    std::string ProcessControl(std::string_view application, std::string_view process) override;
    std::string ControlSecurity(std::string_view application, std::string_view process,
                                std::string_view control, std::string_view group) override;
    void HandWindow(std::string_view procedure_file_name, std::string_view application,
                    std::string_view module, std::string_view procedure) override;
    void DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) override;

  private:
    class HeldChecks;
    // The answer as stored, or the strictest one, reported, when it is not readable text.
    std::string Readable(std::string_view stored, const common::Message& what);

    std::shared_ptr<MenuAnswers> answers_;
    ReportError report_;
    SecurityDialogs dialogs_;
};

} // namespace store

// A policy that answers as another one, except for the decisions it is told to take back: an
// access check among them grants, a control-security answer among them restricts nothing. A
// build of the menu under it shows what the menu would be without those rules.
#pragma once

#include <memory>
#include <vector>

#include "environment/zeglib/recording_policy.h"

namespace host {

class LiftedPolicy : public zeglib::SecurityPolicy {
  public:
    LiftedPolicy(std::shared_ptr<zeglib::SecurityPolicy> decides,
                 std::vector<zeglib::SecurityDecision> lifted);

    bool MayUse(std::string_view user, std::string_view application,
                std::string_view procedure) override;
    std::string ProcessControl(std::string_view application, std::string_view process) override;
    std::string ControlSecurity(std::string_view application, std::string_view process,
                                std::string_view control, std::string_view group) override;
    void HandWindow(std::string_view procedure_file_name, std::string_view application,
                    std::string_view module, std::string_view procedure) override;
    void DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) override;

  private:
    bool Lifted(std::string_view operation, std::initializer_list<std::string_view> asked) const;

    std::shared_ptr<zeglib::SecurityPolicy> decides_;
    std::vector<zeglib::SecurityDecision> lifted_;
};

} // namespace host

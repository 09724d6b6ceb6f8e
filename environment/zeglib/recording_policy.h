// A policy that passes every question on to another one and keeps each decision with its answer,
// so that what a build of the menu decided can be read back afterwards (thread-safe).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "environment/zeglib/security_policy.h"

namespace zeglib {

// One decision as the security service answered it. The arguments are those the question was
// asked with, trailing blanks removed; the answer of O_VERIFI is "1" (granted) or "0".
struct SecurityDecision {
    std::string operation; // "O_VERIFI", "LEERSPR", "LEERSCC"
    std::vector<std::string> arguments;
    std::string answer;
    bool operator==(const SecurityDecision&) const = default;
};

class RecordingPolicy : public SecurityPolicy {
  public:
    explicit RecordingPolicy(std::shared_ptr<SecurityPolicy> decides);

    // Every decision so far, oldest first.
    std::vector<SecurityDecision> Decisions() const;

    bool MayUse(std::string_view user, std::string_view application,
                std::string_view procedure) override;
    // The checks of the policy it passes on to, each decision kept (access checks and
    // process-control questions).
    std::unique_ptr<ZEGLIB::AccessChecks> ChecksFor(std::string_view user,
                                                    std::string_view application) override;
    std::string ProcessControl(std::string_view application, std::string_view process) override;
    std::string ControlSecurity(std::string_view application, std::string_view process,
                                std::string_view control, std::string_view group) override;
    void HandWindow(std::string_view procedure_file_name, std::string_view application,
                    std::string_view module, std::string_view procedure) override;
    void DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) override;

  private:
    class RecordingChecks;
    void Keep(std::string operation, std::vector<std::string_view> arguments, std::string answer);

    std::shared_ptr<SecurityPolicy> decides_;
    mutable std::mutex mutex_;
    std::vector<SecurityDecision> decisions_;
};

} // namespace zeglib

// The security service's decisions come from a policy that the host or a test installs.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/security.h"

namespace zeglib {

class SecurityPolicy;

// The checks a policy gives by default: each question asked of the policy's MayUse or
// ProcessControl.
class AskingEachTime : public ZEGLIB::AccessChecks {
  public:
    AskingEachTime(SecurityPolicy& policy, std::string_view user, std::string_view application)
        : policy_(policy), user_(user), application_(application) {}
    bool MayUse(std::string_view procedure) override;
    std::string ProcessControl(std::string_view process) override;

  private:
    SecurityPolicy& policy_;
    std::string user_, application_;
};

class SecurityPolicy {
  public:
    virtual ~SecurityPolicy() = default;
    virtual bool MayUse(std::string_view user, std::string_view application,
                        std::string_view procedure) = 0;
    // The checks of one menu build. By default each is asked of MayUse; a policy whose answers can
    // be taken once gives checks that answer from what it took. The policy outlives its checks.
    virtual std::unique_ptr<ZEGLIB::AccessChecks> ChecksFor(std::string_view user,
                                                            std::string_view application) {
        return std::make_unique<AskingEachTime>(*this, user, application);
    }
    virtual std::string ProcessControl(std::string_view application, std::string_view process) = 0;
    virtual std::string ControlSecurity(std::string_view application, std::string_view process,
                                        std::string_view control, std::string_view group) = 0;
    virtual void HandWindow(std::string_view procedure_file_name, std::string_view application,
                            std::string_view module, std::string_view procedure) = 0;
    virtual void DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) = 0;
};

inline bool AskingEachTime::MayUse(std::string_view procedure) {
    return policy_.MayUse(user_, application_, procedure);
}

inline std::string AskingEachTime::ProcessControl(std::string_view process) {
    return policy_.ProcessControl(application_, process);
}

// Installs the policy every later call consults; null restores the default, which grants every
// procedure and puts nothing under control security.
void InstallPolicy(std::shared_ptr<SecurityPolicy> policy);

// One call of the security service as it arrived: the operation's name and its text arguments.
struct SecurityCall {
    std::string operation; // "O_VERIFI", "LEERSPR", "LEERSCC", "O_TRAERTF", "ZEG045"
    std::vector<std::string> arguments;
    bool operator==(const SecurityCall&) const = default;
};

// A policy that answers as a test tells it and records every call (thread-safe).
// By default it grants everything, answers "" to LEERSPR and LEERSCC.
class ScriptedPolicy : public SecurityPolicy {
  public:
    void Refuse(std::string_view procedure); // O_VERIFI answers 0 for this exact key
    void GrantNothing();                     // O_VERIFI answers 0 for every key
    void AnswerProcessControl(std::string_view process, std::string_view answer);
    void AnswerControlSecurity(std::string_view process, std::string_view control,
                               std::string_view answer);
    std::vector<SecurityCall> Calls() const;
    std::vector<SecurityCall> CallsOf(std::string_view operation) const;
    void ClearCalls();
    // ZEG045 records the control names and the number of field records it received.
    std::vector<std::string> DefinedControls() const;

    bool MayUse(std::string_view user, std::string_view application,
                std::string_view procedure) override;
    std::string ProcessControl(std::string_view application, std::string_view process) override;
    std::string ControlSecurity(std::string_view application, std::string_view process,
                                std::string_view control, std::string_view group) override;
    void HandWindow(std::string_view procedure_file_name, std::string_view application,
                    std::string_view module, std::string_view procedure) override;
    void DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) override;

  private:
    struct Answers;
    mutable std::mutex mutex_;
    std::shared_ptr<Answers> answers_;
    std::vector<SecurityCall> calls_;
    std::vector<std::string> defined_controls_;
};

} // namespace zeglib

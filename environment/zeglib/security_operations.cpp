// The five operations of the security service, each answered by the installed policy.
#include "environment/zeglib/installed_policy.h"

namespace ZEGLIB {

namespace {

// A build's checks with the policy that gave them, kept alive as long as they are.
class KeepingPolicy : public AccessChecks {
  public:
    // The checks are requested through the member policy_, not the parameter, which has already
    // been moved from at that point. This relies on policy_ being declared before checks_.
    explicit KeepingPolicy(std::shared_ptr<zeglib::SecurityPolicy> policy, std::string_view user,
                           std::string_view application)
        : policy_(std::move(policy)), checks_(policy_->ChecksFor(user, application)) {}
    bool MayUse(std::string_view procedure) override { return checks_->MayUse(procedure); }
    std::string ProcessControl(std::string_view process) override {
        return checks_->ProcessControl(process);
    }

  private:
    // Declared first so that it is destroyed last: the checks may refer to the policy and must go
    // before it.
    std::shared_ptr<zeglib::SecurityPolicy> policy_;
    std::unique_ptr<AccessChecks> checks_;
};

} // namespace

// Fetches the policy in force on each call, so a newly installed one takes effect at the next
// question. The returned shared pointer lives until the call ends, which keeps the policy alive
// even if another thread replaces it.
std::uint8_t O_VERIFI(std::string_view user, std::string_view application,
                      std::string_view procedure) {
    return zeglib::InstalledPolicy()->MayUse(user, application, procedure) ? 1 : 0;
}

// Binds a whole menu build to the policy in force now. If another policy is installed halfway,
// these checks go on asking the first one, while a direct O_VERIFI already reaches the second.
std::unique_ptr<AccessChecks> AccessChecksFor(std::string_view user, std::string_view application) {
    return std::make_unique<KeepingPolicy>(zeglib::InstalledPolicy(), user, application);
}

std::string LEERSPR(std::string_view application, std::string_view process) {
    return zeglib::InstalledPolicy()->ProcessControl(application, process);
}

std::string LEERSCC(std::string_view application, std::string_view process,
                    std::string_view control, std::string_view group) {
    return zeglib::InstalledPolicy()->ControlSecurity(application, process, control, group);
}

void O_TRAERTF(std::string_view procedure_file_name, std::string_view application,
               std::string_view module, std::string_view procedure) {
    zeglib::InstalledPolicy()->HandWindow(procedure_file_name, application, module, procedure);
}

void ZEG045(ControlQueue& controls, FieldQueue& fields) {
    zeglib::InstalledPolicy()->DefineSecurity(controls, fields);
}

} // namespace ZEGLIB

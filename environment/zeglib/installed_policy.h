// The security policy in force, as the service's operations reach it.
#pragma once

#include "environment/zeglib/security_policy.h"

namespace zeglib {

// The checks of the default policy: they grant every procedure without asking it, and ask the
// policy's ProcessControl, which a policy built on the default one may answer otherwise.
class GrantingEvery final : public AskingEachTime {
  public:
    using AskingEachTime::AskingEachTime;
    bool MayUse(std::string_view) override { return true; }
};

// The default policy: grants every procedure and puts nothing under control security.
class GrantEverything : public SecurityPolicy {
  public:
    bool MayUse(std::string_view, std::string_view, std::string_view) override { return true; }
    std::unique_ptr<ZEGLIB::AccessChecks> ChecksFor(std::string_view user,
                                                    std::string_view application) override {
        return std::make_unique<GrantingEvery>(*this, user, application);
    }
    std::string ProcessControl(std::string_view, std::string_view) override { return {}; }
    std::string ControlSecurity(std::string_view, std::string_view, std::string_view,
                                std::string_view) override {
        return {};
    }
    void HandWindow(std::string_view, std::string_view, std::string_view,
                    std::string_view) override {}
    void DefineSecurity(ZEGLIB::ControlQueue&, ZEGLIB::FieldQueue&) override {}
};

// The installed policy, or the default one; never null.
std::shared_ptr<SecurityPolicy> InstalledPolicy();

} // namespace zeglib

// The installable security policy and the default one, which grants every procedure and puts
// nothing under control security.
#include "environment/zeglib/installed_policy.h"

namespace zeglib {
namespace {

class GrantEverything : public SecurityPolicy {
  public:
    bool MayUse(std::string_view, std::string_view, std::string_view) override { return true; }
    std::string ProcessControl(std::string_view, std::string_view) override { return {}; }
    std::string ControlSecurity(std::string_view, std::string_view, std::string_view,
                                std::string_view) override {
        return {};
    }
    void HandWindow(std::string_view, std::string_view, std::string_view,
                    std::string_view) override {}
    void DefineSecurity(ZEGLIB::ControlQueue&, ZEGLIB::FieldQueue&) override {}
};

struct Installed {
    std::mutex mutex;
    std::shared_ptr<SecurityPolicy> policy;
};

Installed& TheInstalled() {
    static Installed installed;
    return installed;
}

} // namespace

void InstallPolicy(std::shared_ptr<SecurityPolicy> policy) {
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    installed.policy = std::move(policy);
}

std::shared_ptr<SecurityPolicy> InstalledPolicy() {
    static const auto grant_everything = std::make_shared<GrantEverything>();
    auto& installed = TheInstalled();
    std::lock_guard lock(installed.mutex);
    return installed.policy ? installed.policy : grant_everything;
}

} // namespace zeglib

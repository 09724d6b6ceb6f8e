// The installable security policy and the default one, which grants every procedure and puts
// nothing under control security.
#include "environment/zeglib/installed_policy.h"

#include "environment/common/installed_service.h"

namespace zeglib {
namespace {

environment::InstalledService<SecurityPolicy>& TheInstalled() {
    static environment::InstalledService<SecurityPolicy> installed;
    return installed;
}

} // namespace

void InstallPolicy(std::shared_ptr<SecurityPolicy> policy) {
    TheInstalled().Install(std::move(policy));
}

std::shared_ptr<SecurityPolicy> InstalledPolicy() {
    static const auto grant_everything = std::make_shared<GrantEverything>();
    return TheInstalled().Get(grant_everything);
}

} // namespace zeglib

// Security answers from the store. Texts arrive blank-padded; the store compares them trimmed.
#include "store/store_security_policy.h"

#include "platform/fixed_text.h"

namespace store {
namespace {

constexpr std::string_view kUnderControl = "1";
constexpr std::string_view kHidden = "1 ";

} // namespace

StoreSecurityPolicy::StoreSecurityPolicy(std::shared_ptr<Store> store, ReportError report,
                                         SecurityDialogs dialogs)
    : store_(std::move(store)), report_(std::move(report)), dialogs_(std::move(dialogs)) {}

bool StoreSecurityPolicy::MayUse(std::string_view user, std::string_view,
                                 std::string_view procedure) {
    try {
        return !store_->IsRefused(text::TrimRight(user), text::TrimRight(procedure));
    } catch (const StoreError& e) {
        report_(e.what());
        return false;
    }
}

std::string StoreSecurityPolicy::ProcessControl(std::string_view, std::string_view process) {
    try {
        return store_->ProcessControl(text::TrimRight(process));
    } catch (const StoreError& e) {
        report_(e.what());
        return std::string(kUnderControl);
    }
}

std::string StoreSecurityPolicy::ControlSecurity(std::string_view, std::string_view process,
                                                 std::string_view control, std::string_view group) {
    try {
        return store_->ControlSecurity(text::TrimRight(process), text::TrimRight(control),
                                       text::TrimRight(group));
    } catch (const StoreError& e) {
        report_(e.what());
        return std::string(kHidden);
    }
}

void StoreSecurityPolicy::HandWindow(std::string_view, std::string_view, std::string_view,
                                     std::string_view procedure) {
    if (dialogs_.hand_window)
        dialogs_.hand_window(procedure);
}

void StoreSecurityPolicy::DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue&) {
    std::vector<std::string> names;
    for (const auto& record : controls.Records())
        names.emplace_back(record.NOMBRECONTROL.Trimmed());
    if (dialogs_.define_security)
        dialogs_.define_security(names);
}

} // namespace store

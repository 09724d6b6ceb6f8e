// A decision is taken back for the question it answered: the same operation and arguments, blanks
// trimmed, keys, processes and controls compared ignoring case as the store does.
#include "environment/host/lifted_policy.h"

#include "platform/fixed_text.h"

namespace host {

// Puts a list of recorded decisions in front of another policy. MayUse and ControlSecurity first
// ask Lifted whether the question is on that list and go on to the wrapped policy only when it is
// not; the other calls pass straight through. With an empty list the answers are the wrapped
// policy's own.
LiftedPolicy::LiftedPolicy(std::shared_ptr<zeglib::SecurityPolicy> decides,
                           std::vector<zeglib::SecurityDecision> lifted)
    : decides_(std::move(decides)), lifted_(std::move(lifted)) {}

bool LiftedPolicy::Lifted(std::string_view operation,
                          std::initializer_list<std::string_view> asked) const {
    for (const auto& decision : lifted_) {
        // Equal counts keep arguments[i++] in range below.
        if (decision.operation != operation || decision.arguments.size() != asked.size())
            continue;
        bool same = true;
        std::size_t i = 0;
        // After a mismatch the && stops i from advancing, which does no harm because same stays
        // false.
        for (const std::string_view argument : asked)
            same =
                same && text::EqualIgnoringCase(decision.arguments[i++], text::TrimRight(argument));
        if (same)
            return true;
    }
    return false;
}

bool LiftedPolicy::MayUse(std::string_view user, std::string_view application,
                          std::string_view procedure) {
    // A match grants without the wrapped policy being asked, so it neither sees nor can refuse
    // that question.
    return Lifted("O_VERIFI", {user, application, procedure}) ||
           decides_->MayUse(user, application, procedure);
}

std::string LiftedPolicy::ProcessControl(std::string_view application, std::string_view process) {
    return decides_->ProcessControl(application, process);
}

std::string LiftedPolicy::ControlSecurity(std::string_view application, std::string_view process,
                                          std::string_view control, std::string_view group) {
    // Empty is the answer for no control_security row, so the caller finds nothing to apply.
    if (Lifted("LEERSCC", {application, process, control, group}))
        return {};
    return decides_->ControlSecurity(application, process, control, group);
}

void LiftedPolicy::HandWindow(std::string_view procedure_file_name, std::string_view application,
                              std::string_view module, std::string_view procedure) {
    decides_->HandWindow(procedure_file_name, application, module, procedure);
}

void LiftedPolicy::DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) {
    decides_->DefineSecurity(controls, fields);
}

} // namespace host

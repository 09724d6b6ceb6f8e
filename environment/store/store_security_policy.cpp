// Security answers from the store. Texts arrive blank-padded; the store compares them trimmed.
#include "environment/store/store_security_policy.h"

#include "environment/store/security_answer.h"
#include "platform/fixed_text.h"

namespace store {

// Both callbacks are moved in. report_ is called without a test, so it must hold a function; each
// dialog is tested before use and may be left empty.
StoreSecurityPolicy::StoreSecurityPolicy(std::shared_ptr<MenuAnswers> answers, ReportError report,
                                         SecurityDialogs dialogs)
    : answers_(std::move(answers)), report_(std::move(report)), dialogs_(std::move(dialogs)) {}

// The refused procedures are read at the first question; when they cannot be, the failure is
// reported, the procedure refused and the next question reads again. A process-control question
// is answered as ProcessControl answers it.
class StoreSecurityPolicy::HeldChecks : public ZEGLIB::AccessChecks {
  public:
    // Keeps a reference to the policy, so the checks must not outlive it. The user name is copied,
    // trimmed, and need not outlive the call.
    HeldChecks(StoreSecurityPolicy& policy, std::string_view user)
        : policy_(policy), user_(text::TrimRight(user)) {}
    bool MayUse(std::string_view procedure) override {
        if (!reads_) {
            try {
                // Once this succeeds, later questions are answered from the same reads, so one
                // object's answers agree with each other even if the database changes meanwhile.
                // When it throws, reads_ stays null, which is what makes the next question try
                // again.
                reads_ = policy_.answers_->For(user_);
            } catch (const StoreError& e) {
                policy_.report_(e.Said());
                return false;
            }
        }
        // Allowed unless listed. The set holds names trimmed by the store, so the question must be
        // trimmed alike: "ABC  " has to find "ABC".
        return !reads_->refused.contains(text::TrimRight(procedure));
    }
    std::string ProcessControl(std::string_view process) override {
        // The user is left empty because the policy's ProcessControl ignores it.
        return policy_.ProcessControl({}, process);
    }

  private:
    StoreSecurityPolicy& policy_;
    std::string user_;
    // Null until a read has succeeded.
    std::shared_ptr<const MenuReads> reads_;
};

bool StoreSecurityPolicy::MayUse(std::string_view user, std::string_view,
                                 std::string_view procedure) {
    // A temporary object for one question, so each call asks answers_ afresh. For a run of
    // questions, ChecksFor gives an object that keeps its reads.
    return HeldChecks(*this, user).MayUse(procedure);
}

std::unique_ptr<ZEGLIB::AccessChecks> StoreSecurityPolicy::ChecksFor(std::string_view user,
                                                                     std::string_view) {
    return std::make_unique<HeldChecks>(*this, user);
}

// Interprets a stored answer; what names the place it came from. A warning is reported, and the
// answer's text is still returned.
std::string StoreSecurityPolicy::Readable(std::string_view stored, const common::Message& what) {
    SecurityAnswer answer = ReadSecurityAnswer(stored, what);
    if (answer.warning)
        report_(*answer.warning);
    return std::move(answer.text);
}

std::string StoreSecurityPolicy::ProcessControl(std::string_view, std::string_view process) {
    const std::string_view key = text::TrimRight(process);
    try {
        // Uses Held, which takes no user, as these answers do not depend on one; MayUse needs For,
        // because refusals belong to a user.
        const auto reads = answers_->Held();
        const auto found = reads->process_control.find(key);
        // No row means an empty answer, whereas a failed read below gives the strictest. An outage
        // therefore never looks like a process without restrictions.
        return found == reads->process_control.end()
                   ? std::string()
                   : Readable(found->second, common::Text("process %s", std::string(key)));
    } catch (const StoreError& e) {
        report_(e.Said());
        return std::string(kStrictestAnswer);
    }
}

std::string StoreSecurityPolicy::ControlSecurity(std::string_view, std::string_view process,
                                                 std::string_view control, std::string_view group) {
    const std::string_view key = text::TrimRight(process), name = text::TrimRight(control),
                           user_group = text::TrimRight(group);
    try {
        const auto reads = answers_->Held();
        // The three trimmed parts must match together. A row for the same control under another
        // group is not used in its place, and no match gives an empty answer.
        const auto found = reads->control_security.find(
            ControlKey{std::string(key), std::string(name), std::string(user_group)});
        return found == reads->control_security.end()
                   ? std::string()
                   : Readable(found->second, common::Text("control %s of process %s for group %s",
                                                          std::string(name), std::string(key),
                                                          std::string(user_group)));
    } catch (const StoreError& e) {
        report_(e.Said());
        // As in ProcessControl, a failed read restricts rather than permits, after the failure was
        // reported.
        return std::string(kStrictestAnswer);
    }
}

void StoreSecurityPolicy::HandWindow(std::string_view, std::string_view, std::string_view,
                                     std::string_view procedure) {
    // Only the procedure is passed on. Without a dialog the call does nothing.
    if (dialogs_.hand_window)
        dialogs_.hand_window(procedure);
}

void StoreSecurityPolicy::DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue&) {
    std::vector<std::string> names;
    // Copies the names out of the queue, without their padding and in queue order, so the dialog
    // gets plain strings rather than queue records. An empty queue still opens the dialog, with an
    // empty list.
    for (const auto& record : controls.Records())
        names.emplace_back(record.NOMBRECONTROL.Trimmed());
    if (dialogs_.define_security)
        dialogs_.define_security(names);
}

} // namespace store

// Passing each question on and keeping its decision.
#include "environment/zeglib/recording_policy.h"

#include "platform/fixed_text.h"

namespace zeglib {

// Wraps another policy: each question goes to that policy first, and its answer is then kept and
// returned unchanged. Questions can come directly or through the checks of one menu build, and
// both routes end in Keep, which fills one shared list. The wrapped policy must not be null, since
// it is used without a test. It is asked outside the mutex, so a slow answer does not block
// Decisions.
RecordingPolicy::RecordingPolicy(std::shared_ptr<SecurityPolicy> decides)
    : decides_(std::move(decides)) {}

std::vector<SecurityDecision> RecordingPolicy::Decisions() const {
    std::lock_guard lock(mutex_);
    return decisions_;
}

// Builds the decision from copies, as the argument views need only live for this call, and takes
// the lock just for the append. Entries therefore stand in the order in which answers were kept,
// which under several threads may differ from the order of asking. A user passed as "ANA  " is
// kept as "ANA".
void RecordingPolicy::Keep(std::string operation, std::vector<std::string_view> arguments,
                           std::string answer) {
    SecurityDecision decision{std::move(operation), {}, std::move(answer)};
    for (const std::string_view argument : arguments)
        decision.arguments.emplace_back(text::TrimRight(argument));
    std::lock_guard lock(mutex_);
    decisions_.push_back(std::move(decision));
}

bool RecordingPolicy::MayUse(std::string_view user, std::string_view application,
                             std::string_view procedure) {
    // If the wrapped policy throws, nothing is kept for that question.
    const bool granted = decides_->MayUse(user, application, procedure);
    Keep("O_VERIFI", {user, application, procedure}, granted ? "1" : "0");
    return granted;
}

// Wraps the checks of the deciding policy rather than asking RecordingPolicy::MayUse, so checks
// that answer from data taken once keep doing so and each question is kept once. It holds a plain
// reference to the RecordingPolicy, which must outlive it.
class RecordingPolicy::RecordingChecks : public ZEGLIB::AccessChecks {
  public:
    RecordingChecks(RecordingPolicy& policy, std::string_view user, std::string_view application)
        : policy_(policy), user_(user), application_(application),
          checks_(policy.decides_->ChecksFor(user, application)) {}
    bool MayUse(std::string_view procedure) override {
        const bool granted = checks_->MayUse(procedure);
        policy_.Keep("O_VERIFI", {user_, application_, procedure}, granted ? "1" : "0");
        return granted;
    }
    std::string ProcessControl(std::string_view process) override {
        std::string answer = checks_->ProcessControl(process);
        // Kept with application and process but without the user, the same shape as a direct
        // ProcessControl question, so both routes give equal entries.
        policy_.Keep("LEERSPR", {application_, process}, answer);
        return answer;
    }

  private:
    RecordingPolicy& policy_;
    std::string user_, application_;
    std::unique_ptr<ZEGLIB::AccessChecks> checks_;
};

std::unique_ptr<ZEGLIB::AccessChecks> RecordingPolicy::ChecksFor(std::string_view user,
                                                                 std::string_view application) {
    return std::make_unique<RecordingChecks>(*this, user, application);
}

std::string RecordingPolicy::ProcessControl(std::string_view application,
                                            std::string_view process) {
    std::string answer = decides_->ProcessControl(application, process);
    Keep("LEERSPR", {application, process}, answer);
    return answer;
}

std::string RecordingPolicy::ControlSecurity(std::string_view application, std::string_view process,
                                             std::string_view control, std::string_view group) {
    std::string answer = decides_->ControlSecurity(application, process, control, group);
    Keep("LEERSCC", {application, process, control, group}, answer);
    return answer;
}

void RecordingPolicy::HandWindow(std::string_view procedure_file_name, std::string_view application,
                                 std::string_view module, std::string_view procedure) {
    // Passed on without an entry, as it yields no answer to keep; DefineSecurity does the same.
    decides_->HandWindow(procedure_file_name, application, module, procedure);
}

void RecordingPolicy::DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) {
    decides_->DefineSecurity(controls, fields);
}

} // namespace zeglib

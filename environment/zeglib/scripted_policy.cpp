// The scripted security policy for tests: answers as told and records every call as it arrived.
#include "environment/zeglib/security_policy.h"

#include <map>
#include <set>
#include <utility>

namespace zeglib {

// Holds the scripted answers, while the policy itself keeps the list of calls. A test sets answers
// first, lets the code under test ask, and then reads the calls back. Each question is recorded
// before its answer is looked up, so refused and unscripted questions show up too. One mutex
// guards answers, calls and defined controls, and Of must run with it held because creating the
// answers is not synchronised by itself.
struct ScriptedPolicy::Answers {
    bool grant_nothing = false;
    std::set<std::string, std::less<>> refused;
    std::map<std::string, std::string, std::less<>> process_control;
    std::map<std::pair<std::string, std::string>, std::string> control_security;

    // The answers of a policy, made on first use (the policy has no constructor of its own).
    static Answers& Of(std::shared_ptr<Answers>& answers) {
        if (!answers)
            answers = std::make_shared<Answers>();
        return *answers;
    }
};

// The procedure is stored exactly as given, blanks included, so "P1" does not refuse "P1 ".
// Refusing the same one twice changes nothing.
void ScriptedPolicy::Refuse(std::string_view procedure) {
    std::lock_guard lock(mutex_);
    Answers::Of(answers_).refused.emplace(procedure);
}

// Overrides the individual refusals and stays in force for the life of the policy, as ClearCalls
// leaves the answers alone.
void ScriptedPolicy::GrantNothing() {
    std::lock_guard lock(mutex_);
    Answers::Of(answers_).grant_nothing = true;
}

// Applies to the process under any application; a later answer for the same process replaces the
// earlier one.
void ScriptedPolicy::AnswerProcessControl(std::string_view process, std::string_view answer) {
    std::lock_guard lock(mutex_);
    Answers::Of(answers_).process_control[std::string(process)] = std::string(answer);
}

// Keyed by process and control together, so the same control name can be answered differently in
// two processes.
void ScriptedPolicy::AnswerControlSecurity(std::string_view process, std::string_view control,
                                           std::string_view answer) {
    std::lock_guard lock(mutex_);
    Answers::Of(answers_).control_security[{std::string(process), std::string(control)}] =
        std::string(answer);
}

std::vector<SecurityCall> ScriptedPolicy::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

// Returns copies in order of arrival; an operation that was not called gives an empty list.
std::vector<SecurityCall> ScriptedPolicy::CallsOf(std::string_view operation) const {
    std::lock_guard lock(mutex_);
    std::vector<SecurityCall> of;
    for (const auto& call : calls_)
        if (call.operation == operation)
            of.push_back(call);
    return of;
}

// Forgets what was recorded, including the defined controls, but keeps the scripted answers, so
// one policy can serve several phases of a test.
void ScriptedPolicy::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    defined_controls_.clear();
}

std::vector<std::string> ScriptedPolicy::DefinedControls() const {
    std::lock_guard lock(mutex_);
    return defined_controls_;
}

bool ScriptedPolicy::MayUse(std::string_view user, std::string_view application,
                            std::string_view procedure) {
    std::lock_guard lock(mutex_);
    calls_.push_back(
        {"O_VERIFI", {std::string(user), std::string(application), std::string(procedure)}});
    const auto& answers = Answers::Of(answers_);
    // User and application are recorded but do not influence the decision.
    return !answers.grant_nothing && !answers.refused.contains(procedure);
}

std::string ScriptedPolicy::ProcessControl(std::string_view application, std::string_view process) {
    std::lock_guard lock(mutex_);
    calls_.push_back({"LEERSPR", {std::string(application), std::string(process)}});
    const auto& answers = Answers::Of(answers_).process_control;
    const auto found = answers.find(process);
    return found == answers.end() ? std::string() : found->second;
}

std::string ScriptedPolicy::ControlSecurity(std::string_view application, std::string_view process,
                                            std::string_view control, std::string_view group) {
    std::lock_guard lock(mutex_);
    calls_.push_back({"LEERSCC",
                      {std::string(application), std::string(process), std::string(control),
                       std::string(group)}});
    const auto& answers = Answers::Of(answers_).control_security;
    // Application and group play no part in the lookup, so one scripted answer serves every group.
    // The key is built as strings because this map, unlike the other two containers, has no
    // transparent comparison.
    const auto found = answers.find({std::string(process), std::string(control)});
    return found == answers.end() ? std::string() : found->second;
}

void ScriptedPolicy::HandWindow(std::string_view procedure_file_name, std::string_view application,
                                std::string_view module, std::string_view procedure) {
    std::lock_guard lock(mutex_);
    calls_.push_back({"O_TRAERTF",
                      {std::string(procedure_file_name), std::string(application),
                       std::string(module), std::string(procedure)}});
}

// The call carries the number of control records and of field records received.
void ScriptedPolicy::DefineSecurity(ZEGLIB::ControlQueue& controls, ZEGLIB::FieldQueue& fields) {
    std::lock_guard lock(mutex_);
    // Three control records and five field records are recorded as the arguments "3" and "5".
    calls_.push_back(
        {"ZEG045", {std::to_string(controls.Count()), std::to_string(fields.Count())}});
    // Names are added to those of earlier calls until ClearCalls, with duplicates kept.
    for (const auto& control : controls.Records())
        defined_controls_.emplace_back(control.NOMBRECONTROL.Trimmed());
}

} // namespace zeglib

// The help generator of the help module SOPOR: records the caller, the system title and how many
// menu entries it received.
#include "environment/siblings/record_call.h"
#include "platform/siblings.h"

namespace {

// Kept out of the exported entry for the reason given in record_call.h.
[[gnu::noinline]] void RecordHelpGeneration(const char* caller, const char* system_title,
                                            int entry_count) {
    standin::Call call = standin::CallFromHere("SOPOR", "SOPOR:GENAYUDA");
    if (caller != nullptr)
        call.argument = caller;
    call.more_arguments = {system_title != nullptr ? system_title : "",
                           std::to_string(entry_count)};
    standin::RecordCall(call);
    standin::RunProcedureHook(call);
}

} // namespace

void siblings::SOPOR_GENAYUDA(const char* caller, const char* system_title, QPRCQueue& entries) {
    RecordHelpGeneration(caller, system_title, entries.Count());
}

// The help generator of the help module SOPOR: records the caller, the system title and how many
// menu entries it received. It runs on its caller's thread, which waits for it.
#include "environment/siblings/record_call.h"
#include "platform/siblings.h"

void siblings::SOPOR_GENAYUDA(const char* caller, const char* system_title, QPRCQueue& entries) {
    standin::Call call = standin::CallFromHere("SOPOR", "SOPOR:GENAYUDA");
    call.on_callers_thread = true;
    if (caller != nullptr)
        call.argument = caller;
    call.more_arguments = {system_title != nullptr ? system_title : "",
                           std::to_string(entries.Count())};
    standin::RecordCall(call);
    standin::RunHelpGeneratorHook(entries);
    standin::RunProcedureHook(call);
}

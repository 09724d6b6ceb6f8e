// Recording a call to a stand-in: the call log entry with the calling thread and the hand-over
// globals as the call found them. For the stand-ins themselves, which link the shared data module
// and the window runtime.
#pragma once

#include "environment/siblings/call_log.h"
#include "platform/shared_data.h"
#include "platform/window_runtime.h"

namespace standin {

inline Call CallFromHere(std::string_view module, std::string_view key) {
    Call call;
    call.module = std::string(module);
    call.key = std::string(key);
    call.thread = winrt::CurrentThread();
    call.globals = {GLO::MODULO.Get(),     GLO::E_D.Get(),   GLO::BOTON.Get(),
                    GLO::DCMTPDOCTO.Get(), GLO::ENVIO.Get(), GLO::MODULOINC.Get(),
                    ZEG::SGAMODULO.Get()};
    call.warehouse = GLO::BODEGA.Get();
    return call;
}

// An initialisation entry: recorded, then the test's hook runs.
inline void RecordInit(const char* module, ErrorClass* errors, INIClass* ini) {
    Call call = CallFromHere(module, std::string(module) + ":INIT");
    call.errors = errors;
    call.ini = ini;
    RecordCall(std::move(call));
    RunInitHook(module, errors, ini);
}

inline void RecordKill(const char* module) {
    RecordCall(CallFromHere(module, std::string(module) + ":KILL"));
}

// A launched procedure: recorded, then the host's hook runs on the procedure's thread. A null
// argument is recorded as none.
inline void RecordProcedure(const char* module, const char* key, const char* argument) {
    Call call = CallFromHere(module, key);
    if (argument != nullptr)
        call.argument = argument;
    RecordCall(call);
    RunProcedureHook(call);
}

} // namespace standin

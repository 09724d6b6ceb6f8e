// The security service ZEGLIB: the five operations this module calls and the two queues it hands
// to the security definition.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/queue.h"

namespace ZEGLIB {

struct ControlNameRecord {
    text::FixedText<41> NOMBRECONTROL;
};
struct FieldNameRecord {
    text::FixedText<41> NOMBRECAMPO;
    text::FixedText<41> ARCHIVO;
};
using ControlQueue = platform::Queue<ControlNameRecord>;
using FieldQueue = platform::Queue<FieldNameRecord>;

// Access check: not 0 when the user may use the procedure.
std::uint8_t O_VERIFI(std::string_view user, std::string_view application,
                      std::string_view procedure);
// The security checks of one menu build for one user and application: each answers as O_VERIFI
// or LEERSPR answers the same question, but what the service holds for the user is taken once, at
// the first question, so that every later check costs a lookup. Used by one thread.
class AccessChecks {
  public:
    virtual ~AccessChecks() = default;
    virtual bool MayUse(std::string_view procedure) = 0;
    // The process-control answer for the process in the checks' application.
    virtual std::string ProcessControl(std::string_view process) = 0;
};
std::unique_ptr<AccessChecks> AccessChecksFor(std::string_view user, std::string_view application);
// Process-control query: first character "1" when the key is under control security.
std::string LEERSPR(std::string_view application, std::string_view process);
// Control-security query: its first two characters are SCCNOEJEC and SCCVER. The optional
// trailing byte argument is always left out by this module.
std::string LEERSCC(std::string_view application, std::string_view process,
                    std::string_view control, std::string_view group);
// Hands a window to the security service.
void O_TRAERTF(std::string_view procedure_file_name, std::string_view application,
               std::string_view module, std::string_view procedure);
// The security definition of a procedure's controls and fields; runs on the caller's thread.
void ZEG045(ControlQueue& controls, FieldQueue& fields);

} // namespace ZEGLIB

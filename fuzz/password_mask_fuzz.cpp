// The run log of the stand-in executables: an argument made of user, password, step, group and
// company joined by commas, each of them any bytes, commas included. The logged argument is the
// argument with one stretch replaced by the mask, and that stretch covers the whole password, so
// no byte of it survives; the log line's escaping reads back to the masked argument.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "environment/executables/run_log.h"

namespace {

// True when logged is argument[0, head) + mask + argument[tail, end) for some head at or before
// the password's first byte and some tail at or after its end.
bool MasksTheStretch(std::string_view argument, std::string_view logged, std::size_t password_begin,
                     std::size_t password_end) {
    const std::string_view mask = standin::kMaskedPassword;
    for (std::size_t head = 0; head <= password_begin && head <= logged.size(); ++head) {
        if (logged.substr(0, head) != argument.substr(0, head))
            break;
        if (logged.substr(head, mask.size()) != mask)
            continue;
        const std::string_view rest = logged.substr(head + mask.size());
        if (rest.size() <= argument.size() - password_end &&
            argument.substr(argument.size() - rest.size()) == rest)
            return true;
    }
    return false;
}

void Fail(const char* what, std::string_view argument, std::string_view logged) {
    std::fprintf(stderr, "%s: '%s' logged as '%s'\n", what, standin::Escape(argument).c_str(),
                 standin::Escape(logged).c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string user = input.ConsumeRandomLengthString(48);
    const std::string password = input.ConsumeRandomLengthString(48);
    const std::string step = input.ConsumeRandomLengthString(16);
    const std::string group = input.ConsumeRandomLengthString(16);
    const std::string company = input.ConsumeRemainingBytesAsString();
    const std::string argument = user + "," + password + "," + step + "," + group + "," + company;
    const std::size_t password_begin = user.size() + 1;

    const std::string logged = standin::MaskPassword(argument);
    if (!MasksTheStretch(argument, logged, password_begin, password_begin + password.size()))
        Fail("the mask does not cover the password", argument, logged);

    const std::string line = standin::LogLine("MANTO.exe", "", "HOME,PATH", {argument});
    const std::string field = line.substr(line.rfind('\t') + 1, line.size() - line.rfind('\t') - 2);
    if (line.back() != '\n' || line.find('\n') != line.size() - 1 ||
        standin::Unescape(field) != logged)
        Fail("the log line does not read back to the masked argument", argument, line);
    return 0;
}

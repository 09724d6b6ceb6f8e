// A message's format as a damaged or hostile catalogue may hold it, with up to four arguments:
// the host fills it as a plain reference reading of the directives does (%%, %s, %d, %N$s, %N$d,
// anything else copied), and never reads an argument it was not given.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "environment/common/translation.h"

namespace {

// The reference: at each "%", the longest directive that starts there, tried as a whole.
std::string Reference(const std::string& format, const std::vector<std::string>& arguments) {
    static const std::regex directive(R"(%(%|([1-9][0-9]*)\$[sd]|[sd]))");
    std::string out;
    std::size_t next = 0;
    for (std::size_t at = 0; at < format.size();) {
        std::smatch found;
        if (format[at] != '%' ||
            !std::regex_search(format.cbegin() + static_cast<std::ptrdiff_t>(at), format.cend(),
                               found, directive, std::regex_constants::match_continuous)) {
            out += format[at++];
            continue;
        }
        if (found[1] == "%") {
            out += '%';
            at += 2;
            continue;
        }
        std::size_t index = next;
        if (found[2].matched)
            index = found[2].length() > 3 ? arguments.size() : std::stoul(found[2]) - 1;
        if (index >= arguments.size()) {
            out += format[at++];
            continue;
        }
        out += arguments[index];
        next = index + 1;
        at += static_cast<std::size_t>(found.length());
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<std::string> arguments(input.ConsumeIntegralInRange(0, 4));
    std::vector<common::Message> messages;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        arguments[i] = "<" + std::to_string(i + 1) + input.ConsumeRandomLengthString(6) + ">";
        messages.push_back(common::Message::Verbatim(arguments[i]));
    }
    const std::string format = input.ConsumeRemainingBytesAsString();
    const std::string filled = common::Message::Format(format.c_str(), messages).English();
    if (filled != Reference(format.substr(0, format.find('\0')), arguments)) {
        std::fprintf(stderr, "the filled message differs from the reference: \"%s\"\n",
                     filled.c_str());
        std::abort();
    }
    return 0;
}

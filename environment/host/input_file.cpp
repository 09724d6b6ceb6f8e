// Read in one pass with a bound, whatever the file claims as its size: a device or a pipe has none.
#include "environment/host/input_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "environment/common/echoed_text.h"
#include "environment/common/translation.h"
#include "environment/host/regular_file.h"

namespace host {

std::string ReadInputFile(const std::filesystem::path& file, std::string_view what,
                          InputKinds kinds, std::size_t limit) {
    const auto failure = [&](const common::Message& reason) {
        return common::Failure(
            common::Text("cannot read %s %s: %s", common::Message::Catalogued(std::string(what)),
                         common::Echoed(file.string(), common::kEchoedPathCharacters), reason));
    };
    const bool regular_only = kinds == InputKinds::RegularOnly;
    const int descriptor =
        ::open(file.c_str(), O_RDONLY | O_CLOEXEC | (regular_only ? O_NONBLOCK : 0));
    if (descriptor == -1)
        throw failure(regular_only ? OpenFailureReason(file.c_str(), errno)
                                   : common::Message::Verbatim(std::strerror(errno)));
    if (regular_only)
        if (const auto reason = DescriptorNotRegular(descriptor)) {
            ::close(descriptor);
            throw failure(*reason);
        }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got == -1 && errno == EINTR)
            continue;
        if (got == -1) {
            const int error = errno;
            ::close(descriptor);
            throw failure(common::Message::Verbatim(std::strerror(error)));
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
        if (content.size() > limit) {
            ::close(descriptor);
            throw failure(common::TextN("it is larger than the limit of %d byte",
                                        "it is larger than the limit of %d bytes", limit));
        }
    }
    ::close(descriptor);
    return content;
}

} // namespace host

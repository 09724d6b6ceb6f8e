/*
 * Gathers characters in a fixed buffer and writes them to the descriptor when the buffer is full,
 * on a flush, in Finish and on destruction. All four go through WriteBuffered, which empties the
 * buffer either way and writes nothing more once error_ is set. The descriptor is not closed here.
 */
#include "environment/host/output_channel.h"

#include <unistd.h>

#include <cerrno>

namespace host {

OutputChannel::OutputChannel(int descriptor) : descriptor_(descriptor) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputChannel::~OutputChannel() {
    WriteBuffered();
}

bool OutputChannel::WriteBuffered() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
        // A write may take only part: if 1000 of 4096 bytes go out, the next round offers the
        // remaining 3096.
        const ssize_t written = ::write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
        if (written == -1 && errno == EINTR)
            continue;
        if (written == -1)
            error_ = errno;
        else
            next += written;
    }
    // What could not be written is dropped: the error is kept, and nothing waits on it.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return error_ == 0;
}

OutputChannel::int_type OutputChannel::overflow(int_type c) {
    if (!WriteBuffered())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int OutputChannel::sync() {
    return WriteBuffered() ? 0 : -1;
}

int OutputChannel::Finish() {
    WriteBuffered();
    return error_;
}

} // namespace host

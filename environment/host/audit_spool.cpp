// The spool is text: a first line naming its format and version, then one launch a line, its
// fields separated by tabs, with backslash, tab, line feed and carriage return escaped.
#include "environment/host/audit_spool.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <sstream>

#include "environment/common/translation.h"
#include "environment/host/private_directory.h"

namespace host {
namespace {

// The space at the end parts the name from the version: the first line reads "kevo-host audit
// spool 1".
constexpr std::string_view kFormat = "kevo-host audit spool ";
// Raise it when the lines change their form: ParseSpool refuses a higher number than this.
constexpr int kVersion = 1;
// Nine texts and, last, the thread or process number.
constexpr std::size_t kFields = 10;

// After this a tab can only part fields and a line feed can only end a launch, so the reader may
// split before it unescapes. The backslash is escaped too, or a stored backslash followed by "t"
// would come back as a tab.
std::string Escaped(std::string_view field) {
    std::string out;
    for (const char c : field) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// The reverse of Escaped. It yields nothing for what Escaped never writes: a backslash at the end
// or before any other character.
std::optional<std::string> Unescaped(std::string_view field) {
    std::string out;
    for (std::size_t at = 0; at < field.size(); ++at) {
        if (field[at] != '\\') {
            out += field[at];
            continue;
        }
        // Steps onto the character after the backslash, which the loop then passes over.
        if (++at == field.size())
            return std::nullopt;
        const char c = field[at];
        if (c != '\\' && c != 't' && c != 'n' && c != 'r')
            return std::nullopt;
        out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : '\\';
    }
    return out;
}

// The field order here and the indexes in Parsed must change together, and with them kFields and
// the version.
std::string Line(const store::LaunchRecord& l) {
    std::string line;
    for (const std::string* field : {&l.launch_id, &l.launched_at, &l.os_user, &l.user, &l.key,
                                     &l.row_text, &l.kind, &l.outcome, &l.reason})
        line += Escaped(*field) + '\t';
    return line + std::to_string(l.thread_or_process) + '\n';
}

std::optional<store::LaunchRecord> Parsed(std::string_view line) {
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // The last field has no tab after it and takes the rest of the line. Empty fields are
        // kept, so the count stays right when a launch has no reason.
        auto field =
            Unescaped(line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (!field)
            return std::nullopt;
        fields.push_back(std::move(*field));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    // The launch id may not be empty, since Remove finds launches by it.
    if (fields.size() != kFields || fields[0].empty())
        return std::nullopt;
    store::LaunchRecord l;
    const std::string& number = fields[9];
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), l.thread_or_process);
    // The number must fill its field: "12x" stops at the x and is refused, as are an empty field
    // and a number too large for its type.
    if (error != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    l.launch_id = fields[0];
    l.launched_at = fields[1];
    l.os_user = fields[2];
    l.user = fields[3];
    l.key = fields[4];
    l.row_text = fields[5];
    l.kind = fields[6];
    l.outcome = fields[7];
    l.reason = fields[8];
    return l;
}

// Why the spool's text cannot be used, if it cannot; the launches it holds.
std::optional<common::Message> ParseSpool(const std::string& text,
                                          std::vector<store::LaunchRecord>& launches) {
    // Stops at the first problem, when launches may already hold the lines before it; the caller
    // must not use them then. An empty file has no first line and is refused as well.
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || !line.starts_with(kFormat))
        return common::Text("it is not a spool of this program");
    int version = 0;
    const std::string_view number = std::string_view(line).substr(kFormat.size());
    const auto [end, error] =
        std::from_chars(number.data(), number.data() + number.size(), version);
    if (error != std::errc() || end != number.data() + number.size())
        return common::Text("it is not a spool of this program");
    // Checked before any launch is read, as a newer version may have other fields.
    if (version > kVersion)
        return common::Text("it was written by a newer version (%d)", version);
    // Counts from 2 because the format line was the first. A blank line counts as damage, having
    // one field instead of ten.
    for (int number_of_line = 2; std::getline(lines, line); ++number_of_line) {
        auto launch = Parsed(line);
        if (!launch)
            return common::Text("it is damaged at line %d", number_of_line);
        launches.push_back(std::move(*launch));
    }
    // A cut line can still look whole: "1234" cut to "12" is a valid number. Only the missing line
    // feed shows it, since getline accepts a last line without one.
    if (!text.empty() && text.back() != '\n')
        return common::Text("its last line is cut short");
    return std::nullopt;
}

// "WHAT: the system's reason" for the last failed call.
common::Message SystemReason(const common::Message& what) {
    return common::Text("%s: %s", what, std::strerror(errno));
}

// Held while the spool is read and rewritten, by every host of the user.
class SpoolLock {
  public:
    explicit SpoolLock(const std::filesystem::path& spool) {
        // The lock is a file of its own because Rewrite replaces the spool by renaming: a lock on
        // the spool itself would stay with the old file, while another host locked the new one.
        const std::string lock = spool.string() + ".lock";
        descriptor_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        // Waits until the other holder is done, and waits again if a signal interrupts it.
        if (descriptor_ == -1)
            error_ = SystemReason(common::Text("cannot open its lock %s", lock));
        else
            while (::flock(descriptor_, LOCK_EX) == -1 && errno == EINTR) {
            }
    }
    ~SpoolLock() {
        // Closing the descriptor gives up the lock; the lock file itself stays for the next host.
        if (descriptor_ != -1)
            ::close(descriptor_);
    }
    // A copy would close the same descriptor twice.
    SpoolLock(const SpoolLock&) = delete;
    SpoolLock& operator=(const SpoolLock&) = delete;
    const std::optional<common::Message>& Error() const { return error_; }

  private:
    int descriptor_ = -1;
    std::optional<common::Message> error_;
};

// The time in UTC without colons, fit for a file name. Its 16 characters and the null fit in the
// buffer.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

} // namespace

AuditSpool::AuditSpool(std::filesystem::path file, Tell tell)
    : file_(std::move(file)), tell_(std::move(tell)) {}

// Under the lock: the launches kept, the file set aside when it cannot be used.
std::vector<store::LaunchRecord> AuditSpool::Load() const {
    // O_NONBLOCK keeps the open from waiting for a writer if the path is a named pipe, and
    // O_NOFOLLOW makes a symbolic link fail with ELOOP.
    const int descriptor = ::open(file_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    // No file is the usual empty spool, not a problem.
    if (descriptor == -1 && errno == ENOENT)
        return {};
    std::optional<common::Message> problem;
    std::string text;
    struct stat status {};
    // The checks ask the open descriptor and not the path, so they hold for the very file that is
    // read below.
    if (descriptor == -1)
        problem = errno == ELOOP ? common::Text("it is a symbolic link")
                                 : common::Message::Verbatim(std::strerror(errno));
    else if (::fstat(descriptor, &status) == -1)
        problem = common::Message::Verbatim(std::strerror(errno));
    else if (!S_ISREG(status.st_mode))
        problem = common::Text("it is not a regular file");
    else if (status.st_uid != ::geteuid())
        problem = common::Text("it belongs to another user");
    else {
        char buffer[64 * 1024];
        for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
            if (got == -1 && errno == EINTR)
                continue;
            if (got == -1) {
                problem = common::Message::Verbatim(std::strerror(errno));
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    if (descriptor != -1)
        ::close(descriptor);
    std::vector<store::LaunchRecord> launches;
    if (!problem)
        problem = ParseSpool(text, launches);
    if (!problem)
        return launches;
    // The time and the process number keep this name apart from those of files set aside earlier.
    const std::string aside =
        file_.string() + ".set-aside-" + Stamp() + "-" + std::to_string(::getpid());
    // Moved away rather than left, because the caller may next write a new spool under the same
    // name.
    const bool renamed = std::rename(file_.c_str(), aside.c_str()) == 0;
    tell_(renamed ? common::Text("set the audit spool %s aside as %s: %s; the launches it holds "
                                 "were not sent",
                                 file_.string(), aside, *problem)
                  : common::Text("cannot use the audit spool %s: %s; nor set it aside: %s",
                                 file_.string(), *problem, std::strerror(errno)));
    return {};
}

// Every access goes through here: lock, load, let change edit the launches, write them back. A
// change that returns false leaves the file unwritten. The result is empty on success, else the
// reason.
template <class Change> std::optional<common::Message> AuditSpool::Rewrite(Change&& change) const {
    if (file_.empty())
        return common::Text("there is no place for it: HOME is not set");
    std::error_code made;
    // The error is not looked at: if the directory is missing, opening the lock inside it fails
    // and reports that.
    CreatePrivateDirectories(file_.parent_path(), made);
    // Held until the return, so no other host can add a launch between the load and the rename
    // that would then be lost.
    SpoolLock lock(file_);
    if (lock.Error())
        return lock.Error();
    std::vector<store::LaunchRecord> launches = Load();
    if (!change(launches))
        return std::nullopt;
    // An empty spool is no file at all, and one that is already gone is fine.
    if (launches.empty()) {
        if (std::remove(file_.c_str()) == -1 && errno != ENOENT)
            return SystemReason(common::Text("cannot remove %s", file_.string()));
        return std::nullopt;
    }
    std::string text = std::string(kFormat) + std::to_string(kVersion) + "\n";
    for (const auto& launch : launches)
        text += Line(launch);
    // The new text is written beside the spool and then renamed over it, so a failure midway
    // leaves the old spool whole. The same directory keeps the rename within one file system.
    const std::string next = file_.string() + ".next";
    const int descriptor =
        ::open(next.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor == -1)
        return SystemReason(common::Text("cannot write %s", next));
    std::size_t written = 0;
    // A write may take only part of the text, so it goes on from where the last one ended.
    while (written < text.size()) {
        const ssize_t wrote = ::write(descriptor, text.data() + written, text.size() - written);
        if (wrote == -1 && errno == EINTR)
            continue;
        if (wrote == -1)
            break;
        written += static_cast<std::size_t>(wrote);
    }
    // The data must reach the disk before the rename, or a crash could leave the spool's name on
    // an incomplete file.
    const bool complete = written == text.size() && ::fsync(descriptor) == 0;
    // Taken before the close, which may change errno.
    const auto reason = complete
                            ? std::nullopt
                            : std::optional(SystemReason(common::Text("cannot write %s", next)));
    ::close(descriptor);
    if (complete && std::rename(next.c_str(), file_.c_str()) == 0)
        return std::nullopt;
    const auto failure =
        complete ? std::optional(SystemReason(common::Text("cannot rename %s", next))) : reason;
    std::remove(next.c_str());
    return failure;
}

// A rewrite that changes nothing: it reads under the lock, and an unusable spool is set aside here
// too. On an error the list is empty and the user is told.
std::vector<store::LaunchRecord> AuditSpool::Read() const {
    if (file_.empty())
        return {}; // without a home nothing was kept
    std::vector<store::LaunchRecord> kept;
    const auto error = Rewrite([&kept](const std::vector<store::LaunchRecord>& launches) {
        kept = launches;
        return false;
    });
    if (error)
        tell_(common::Text("cannot read the audit spool %s: %s", file_.string(), *error));
    return kept;
}

std::optional<common::Message>
AuditSpool::Append(const std::vector<store::LaunchRecord>& launches) const {
    return Rewrite([&launches](std::vector<store::LaunchRecord>& kept) {
        // Added at the end, so the oldest stay first; ids already kept are not looked for.
        kept.insert(kept.end(), launches.begin(), launches.end());
        return true;
    });
}

// Takes out just the ids given, so launches appended by another host since the last Read stay.
// Removing the last one deletes the file.
void AuditSpool::Remove(const std::set<std::string>& launch_ids) const {
    const auto error = Rewrite([&launch_ids](std::vector<store::LaunchRecord>& kept) {
        std::erase_if(kept,
                      [&](const auto& launch) { return launch_ids.contains(launch.launch_id); });
        return true;
    });
    if (error)
        tell_(common::Text("cannot remove the launches sent from the audit spool %s: %s; they are "
                           "sent again, and recorded once",
                           file_.string(), *error));
}

} // namespace host

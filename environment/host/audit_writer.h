// Writes launches to the audit on a thread of its own, so that a launch never waits on the store:
// a launch hands its row to a bounded queue and goes on. A write that fails is tried once more on
// a fresh connection, then the row is kept in the spool, which is sent first, in order, as soon as
// the store takes writes again (by this session or the next). A row is lost only when the spool
// cannot be written, and then the log names it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "environment/host/audit_spool.h"
#include "environment/store/store.h"

namespace host {

struct AuditWriterLimits {
    // The longest a launch waits for room in a full queue before its rows go to the spool.
    std::chrono::milliseconds launch_wait{200};
    // The longest the end of a session waits for the queue and the spool to be sent.
    std::chrono::milliseconds exit_wait{5000};
    // How often the spool is tried again while the store takes no writes.
    std::chrono::milliseconds retry_every{1000};
    std::size_t queue_size = 256;
};

class AuditWriter {
  public:
    // connect opens a connection of the writer's own; it and tell are called on its thread.
    using Connect = std::function<std::unique_ptr<store::Store>()>;
    AuditWriter(Connect connect, std::filesystem::path spool_file, AuditSpool::Tell tell,
                AuditWriterLimits limits = {});
    // Waits at most limits.exit_wait for what is queued to be written; what is still not written
    // then is kept in the spool and named in the log.
    ~AuditWriter();
    AuditWriter(const AuditWriter&) = delete;
    AuditWriter& operator=(const AuditWriter&) = delete;

    // Thread-safe; returns within limits.launch_wait and the time to append to the spool.
    void Write(store::LaunchRecord launch);

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

} // namespace host

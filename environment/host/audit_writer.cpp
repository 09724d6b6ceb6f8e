// One writer thread with its own connection. Order is kept by one rule: while the spool holds
// rows, every new row joins it behind them, and the spool is sent from its oldest row. A row being
// written when the spool takes over (a full queue, the end of the session) is kept in the spool
// too; its launch id makes the audit record it once, whichever copy arrives.
#include "environment/host/audit_writer.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>

#include "environment/common/translation.h"
#include "environment/store/store_error.h"

namespace host {

namespace {

std::filesystem::path RefusedFile(const std::filesystem::path& spool) {
    return spool.empty() ? spool : std::filesystem::path(spool.string() + ".refused");
}

} // namespace

struct AuditWriter::Shared {
    Shared(Connect connect, std::filesystem::path spool_file, AuditSpool::Tell tell,
           AuditWriterLimits limits)
        : connect(std::move(connect)), tell(std::move(tell)),
          spool(spool_file, [this](const common::Message& line) { Tell(line); }),
          refused(RefusedFile(spool_file), [this](const common::Message& line) { Tell(line); }),
          limits(limits) {}

    // How a send ended: written, or why not and whether the store refused the rows' values.
    struct Sent {
        bool written = false;
        bool refused_data = false;
        std::optional<common::Message> reason;
    };

    void Run();
    // told: a failure is told, naming the spool the rows wait in.
    Sent Send(const std::vector<store::LaunchRecord>& launches, bool told = true);
    bool SendSpool();
    std::set<std::string> SendOneByOne(const std::vector<store::LaunchRecord>& kept);
    // Keeps a row the store refuses for good in the refused file; false, told, when it cannot.
    bool SetAside(const store::LaunchRecord& launch, const common::Message& reason);
    // With the mutex held: the rows being written, if any, the queue and then launches go to the
    // spool.
    void Spill(std::vector<store::LaunchRecord> launches);
    // Tells the line unless the session has ended; never called with tell_mutex held.
    void Tell(const common::Message& line);

    const Connect connect;
    const AuditSpool::Tell tell;
    const AuditSpool spool;
    const AuditSpool refused; // the rows the store refuses for good, set aside
    const AuditWriterLimits limits;
    std::unique_ptr<store::Store> store; // the writer thread's only

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<store::LaunchRecord> queue;
    std::vector<store::LaunchRecord> writing; // taken from the queue, in one transaction
    bool writing_spilled = false;
    bool spooling = true; // the spool may hold rows: it is read first
    bool stopping = false;
    bool finished = false;
    bool abandoned = false; // the session ended without waiting for this thread any more

    std::mutex tell_mutex; // taken after mutex, never before it
    bool silent = false;   // the session has ended: the log may be gone
};

namespace {

common::Message Named(const store::LaunchRecord& launch) {
    // TRANSLATORS: a procedure's key, the time it was launched and the launch's id.
    return common::Text("%s at %s (%s)", launch.key, launch.launched_at, launch.launch_id);
}

common::Message Launches(const std::vector<store::LaunchRecord>& launches) {
    return launches.size() == 1
               ? common::Text("the launch of %s", launches.front().key)
               : common::TextN("%d launch, the first %s,", "%d launches, the first %s,",
                               launches.size(), Named(launches.front()));
}

} // namespace

AuditWriter::Shared::Sent
AuditWriter::Shared::Send(const std::vector<store::LaunchRecord>& launches, bool told) {
    std::optional<common::Message> first;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (!store)
                store = connect();
            store->RecordLaunches(launches);
            return {true, false, std::nullopt};
        } catch (const std::exception& e) {
            // The second try is on a fresh connection: the first may have been the one the
            // server dropped on a restart.
            store.reset();
            if (attempt == 0) {
                first = common::MessageOf(e);
                continue;
            }
            const auto* refusal = dynamic_cast<const store::StoreError*>(&e);
            const Sent sent{false, refusal && refusal->RefusesTheData(), common::MessageOf(e)};
            if (!told)
                return sent;
            if (first->English() == e.what())
                Tell(common::Text("cannot write %s to the audit: %s; it is kept in %s and sent "
                                  "later",
                                  Launches(launches), *first, spool.File().string()));
            else
                Tell(common::Text("cannot write %s to the audit: %s; again: %s; it is kept in %s "
                                  "and sent later",
                                  Launches(launches), *first, *sent.reason, spool.File().string()));
            return sent;
        }
    }
    return {};
}

// Sends the spool's rows, oldest first; true when the spool is empty.
bool AuditWriter::Shared::SendSpool() {
    const auto kept = spool.Read();
    if (kept.empty())
        return true;
    const Sent sent = Send(kept);
    std::set<std::string> gone;
    if (sent.written)
        for (const auto& launch : kept)
            gone.insert(launch.launch_id);
    else if (sent.refused_data)
        gone = SendOneByOne(kept);
    if (!gone.empty())
        spool.Remove(gone);
    return gone.size() == kept.size();
}

// After the store refused the values of the spool's rows: sends them one at a time, in order, to
// find the rows it refuses for good. A row counts as refused for good when the store refuses its
// values and takes a later row; it is then set aside in a file of its own, named in the log, and
// the rest goes on. While the store takes no later row it refuses everything for now (a closed
// audit), and the rows wait. The ids of the rows sent or set aside.
std::set<std::string>
AuditWriter::Shared::SendOneByOne(const std::vector<store::LaunchRecord>& kept) {
    std::set<std::string> gone;
    std::vector<std::pair<const store::LaunchRecord*, common::Message>> refusals; // row, reason
    for (const auto& launch : kept) {
        const Sent sent = Send({launch}, false);
        if (!sent.written && !sent.refused_data)
            break;
        if (!sent.written) {
            refusals.emplace_back(&launch, *sent.reason);
            continue;
        }
        gone.insert(launch.launch_id);
        for (const auto& [refused_launch, reason] : refusals)
            if (SetAside(*refused_launch, reason))
                gone.insert(refused_launch->launch_id);
        refusals.clear();
    }
    return gone;
}

bool AuditWriter::Shared::SetAside(const store::LaunchRecord& launch,
                                   const common::Message& reason) {
    if (const auto error = refused.Append({launch})) {
        Tell(common::Text("cannot set the launch of %s aside in %s: %s; it stays in %s",
                          Named(launch), refused.File().string(), *error, spool.File().string()));
        return false;
    }
    Tell(common::Text("the audit refuses the launch of %s for good: %s; it is set aside in %s and "
                      "the launches after it go on",
                      Named(launch), reason, refused.File().string()));
    return true;
}

void AuditWriter::Shared::Spill(std::vector<store::LaunchRecord> launches) {
    std::vector<store::LaunchRecord> rows;
    if (!writing_spilled)
        rows = writing;
    writing_spilled = true;
    rows.insert(rows.end(), queue.begin(), queue.end());
    queue.clear();
    rows.insert(rows.end(), launches.begin(), launches.end());
    spooling = true;
    changed.notify_all(); // room in the queue
    if (rows.empty())
        return;
    if (const auto error = spool.Append(rows))
        for (const auto& launch : rows)
            Tell(common::Text("lost the launch of %s: it could not be written to the audit nor "
                              "kept in the spool %s: %s",
                              Named(launch), spool.File().string(), *error));
}

void AuditWriter::Shared::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        if (abandoned)
            return;
        if (spooling) {
            if (!queue.empty())
                Spill({}); // new rows join the spool behind those it holds
            const bool last_try = stopping;
            lock.unlock();
            const bool sent_all = SendSpool();
            lock.lock();
            if (abandoned)
                return;
            if (sent_all && queue.empty())
                spooling = false;
            else if (!sent_all && last_try)
                break;
            else if (!sent_all)
                changed.wait_for(lock, limits.retry_every,
                                 [this] { return abandoned || stopping; });
            continue;
        }
        if (queue.empty()) {
            if (stopping)
                break;
            changed.wait(lock, [this] { return abandoned || stopping || !queue.empty(); });
            continue;
        }
        writing.assign(std::make_move_iterator(queue.begin()),
                       std::make_move_iterator(queue.end()));
        queue.clear();
        writing_spilled = false;
        changed.notify_all(); // room in the queue
        lock.unlock();
        const bool written = Send(writing).written;
        lock.lock();
        if (abandoned)
            return;
        if (!written && !writing_spilled)
            Spill({});
        writing.clear();
    }
    store.reset();
    finished = true;
    changed.notify_all();
}

void AuditWriter::Shared::Tell(const common::Message& line) {
    std::lock_guard lock(tell_mutex);
    if (!silent)
        tell(line);
}

AuditWriter::AuditWriter(Connect connect, std::filesystem::path spool_file, AuditSpool::Tell tell,
                         AuditWriterLimits limits)
    : shared_(std::make_shared<Shared>(std::move(connect), std::move(spool_file), std::move(tell),
                                       limits)),
      thread_([shared = shared_] { shared->Run(); }) {}

AuditWriter::~AuditWriter() {
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->changed.notify_all();
    if (shared_->changed.wait_for(lock, shared_->limits.exit_wait,
                                  [this] { return shared_->finished; })) {
        lock.unlock();
        thread_.join();
        return;
    }
    // The store does not answer: what is still to be written waits in the spool, and the thread,
    // which may never come back from the store, is left to end with the program.
    const std::size_t left =
        shared_->queue.size() + (shared_->writing_spilled ? 0 : shared_->writing.size());
    shared_->Spill({});
    shared_->abandoned = true;
    shared_->Tell(common::TextN("the audit did not take %d more launch within %d ms; it is kept "
                                "in %s and sent by the next session",
                                "the audit did not take %d more launches within %d ms; they are "
                                "kept in %s and sent by the next session",
                                left, shared_->limits.exit_wait.count(),
                                shared_->spool.File().string()));
    std::lock_guard silence(shared_->tell_mutex);
    shared_->silent = true;
    thread_.detach();
}

void AuditWriter::Write(store::LaunchRecord launch) {
    std::unique_lock lock(shared_->mutex);
    const bool room = shared_->changed.wait_for(lock, shared_->limits.launch_wait, [this] {
        return shared_->queue.size() < shared_->limits.queue_size;
    });
    if (room) {
        shared_->queue.push_back(std::move(launch));
        shared_->changed.notify_all();
        return;
    }
    shared_->Spill({std::move(launch)});
    shared_->changed.notify_all();
}

} // namespace host

// The launches a host could not write to the audit, kept in a file of the user's own (mode 0600)
// until a session sends them, oldest first. Several hosts of one user may use one spool at once:
// every change reads and rewrites the whole file under a lock, so none loses another's launches.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "environment/common/translation.h"
#include "environment/store/store.h"

namespace host {

class AuditSpool {
  public:
    using Tell = std::function<void(const common::Message&)>;
    // tell is given one line for each spool set aside.
    AuditSpool(std::filesystem::path file, Tell tell);

    const std::filesystem::path& File() const { return file_; }
    // The launches kept, oldest first. A spool that is damaged, belongs to another user or was
    // written by a newer version is set aside (renamed, never deleted) with a line told, and
    // counts as empty.
    std::vector<store::LaunchRecord> Read() const;
    // Adds the launches after those kept. Nothing when done, else why they could not be kept.
    std::optional<common::Message> Append(const std::vector<store::LaunchRecord>& launches) const;
    // Removes the launches with these ids (sent meanwhile).
    void Remove(const std::set<std::string>& launch_ids) const;

  private:
    template <class Change> std::optional<common::Message> Rewrite(Change&& change) const;
    std::vector<store::LaunchRecord> Load() const;

    std::filesystem::path file_;
    Tell tell_;
};

} // namespace host

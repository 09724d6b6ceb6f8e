// A service object that a host or a test installs and every later call consults, with a default
// for when none is installed.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace environment {

template <class Service> class InstalledService {
  public:
    // Null restores the default.
    void Install(std::shared_ptr<Service> service) {
        std::lock_guard lock(mutex_);
        service_ = std::move(service);
    }
    // The installed service, or the fallback when none is installed.
    std::shared_ptr<Service> Get(const std::shared_ptr<Service>& fallback) const {
        std::lock_guard lock(mutex_);
        return service_ ? service_ : fallback;
    }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<Service> service_;
};

} // namespace environment

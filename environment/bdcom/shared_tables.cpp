// The 347 shared tables as managers of the calling thread: TAO and VSY, which the module reads,
// and the others, named TAB001 to TAB345.
#include "platform/shared_data.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t kTao = 0;
constexpr std::size_t kVsy = 1;
constexpr std::size_t kTableCount = bdcom::kSharedTableCount;

std::string TableName(std::size_t index) {
    if (index == kTao)
        return "TAO";
    if (index == kVsy)
        return "VSY";
    std::array<char, 8> name{};
    std::snprintf(name.data(), name.size(), "TAB%03zu", index - 1);
    return name.data();
}

// A thread's managers: TAO's and VSY's from its first call, the other 345 only once every
// manager is asked for, so a thread that reads only TAO or VSY does not make them.
struct ThreadTables {
    std::vector<std::unique_ptr<FileManager>> owned;
    std::vector<FileManager*> managers; // every table's, once asked for
    RelationManager relate_tao;
    RelationManager relate_vsy;

    static std::vector<std::unique_ptr<FileManager>> MakeTaoAndVsy() {
        std::vector<std::unique_ptr<FileManager>> made;
        made.push_back(std::make_unique<FileManager>(TableName(kTao)));
        made.push_back(std::make_unique<FileManager>(TableName(kVsy)));
        return made;
    }

    ThreadTables() : owned(MakeTaoAndVsy()), relate_tao(*owned[kTao]), relate_vsy(*owned[kVsy]) {}

    std::span<FileManager* const> All() {
        if (managers.empty()) {
            owned.reserve(kTableCount);
            for (std::size_t index = owned.size(); index < kTableCount; ++index)
                owned.push_back(std::make_unique<FileManager>(TableName(index)));
            for (const auto& manager : owned)
                managers.push_back(manager.get());
        }
        return managers;
    }
};

ThreadTables& CallingThreadTables() {
    thread_local ThreadTables tables;
    return tables;
}

} // namespace

std::span<FileManager* const> bdcom::AllTableManagers() {
    return CallingThreadTables().All();
}

FileManager& ACCESS_TAO() {
    return *CallingThreadTables().owned[kTao];
}
FileManager& ACCESS_VSY() {
    return *CallingThreadTables().owned[kVsy];
}
RelationManager& RELATE_TAO() {
    return CallingThreadTables().relate_tao;
}
RelationManager& RELATE_VSY() {
    return CallingThreadTables().relate_vsy;
}

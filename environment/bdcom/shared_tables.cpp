// The 347 shared tables as managers of the calling thread: TAO and VSY, which the module reads,
// and the others, named TAB001 to TAB345.
#include "platform/shared_data.h"

#include <array>
#include <cstdio>
#include <vector>

namespace {

constexpr std::size_t kTao = 0;
constexpr std::size_t kVsy = 1;
constexpr int kNumberedTables = bdcom::kSharedTableCount - 2;

std::vector<std::string> TableNames() {
    std::vector<std::string> names{"TAO", "VSY"};
    for (int i = 1; i <= kNumberedTables; ++i) {
        std::array<char, 8> name{};
        std::snprintf(name.data(), name.size(), "TAB%03d", i);
        names.emplace_back(name.data());
    }
    return names;
}

struct ThreadTables {
    std::vector<std::unique_ptr<FileManager>> owned;
    std::vector<FileManager*> managers;
    RelationManager relate_tao;
    RelationManager relate_vsy;

    static std::vector<std::unique_ptr<FileManager>> MakeManagers() {
        std::vector<std::unique_ptr<FileManager>> made;
        for (const auto& name : TableNames())
            made.push_back(std::make_unique<FileManager>(name));
        return made;
    }

    ThreadTables() : owned(MakeManagers()), relate_tao(*owned[kTao]), relate_vsy(*owned[kVsy]) {
        for (const auto& manager : owned)
            managers.push_back(manager.get());
    }
};

ThreadTables& CallingThreadTables() {
    thread_local ThreadTables tables;
    return tables;
}

} // namespace

std::span<FileManager* const> bdcom::AllTableManagers() {
    return CallingThreadTables().managers;
}

FileManager& ACCESS_TAO() {
    return *CallingThreadTables().managers[kTao];
}
FileManager& ACCESS_VSY() {
    return *CallingThreadTables().managers[kVsy];
}
RelationManager& RELATE_TAO() {
    return CallingThreadTables().relate_tao;
}
RelationManager& RELATE_VSY() {
    return CallingThreadTables().relate_vsy;
}

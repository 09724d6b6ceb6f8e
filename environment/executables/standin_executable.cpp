// A stand-in for another module's executable: records what it received in the log named by
// KEVO_EXECUTABLE_LOG (the password masked), with the descriptors and the names of the environment
// variables it inherited, and says on stderr that it ran.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "environment/executables/run_log.h"

extern char** environ;

namespace {

// The descriptors above 2 this process was started with, in ascending order.
std::string InheritedDescriptors() {
    std::vector<int> numbers;
    if (DIR* directory = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(directory);
        while (const dirent* entry = ::readdir(directory)) {
            const int number = std::atoi(entry->d_name);
            if (number > 2 && number != own)
                numbers.push_back(number);
        }
        ::closedir(directory);
    }
    std::sort(numbers.begin(), numbers.end());
    std::string list;
    for (const int number : numbers)
        list += (list.empty() ? "" : ",") + std::to_string(number);
    return list;
}

// The names of the environment variables, in the order the process got them.
std::string EnvironmentNames() {
    std::string names;
    for (char** variable = environ; *variable; ++variable) {
        const std::string_view entry = *variable;
        names += (names.empty() ? "" : ",") + std::string(entry.substr(0, entry.find('=')));
    }
    return names;
}

} // namespace

int main(int argc, char** argv) {
    const std::string inherited = InheritedDescriptors();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::fprintf(stderr, "%s: ran with %d argument(s)\n", KEVO_EXECUTABLE_NAME, argc - 1);
    const char* log_file = std::getenv(standin::kExecutableLogVariable);
    if (log_file == nullptr || *log_file == '\0')
        return 0;
    const int log = ::open(log_file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (log == -1) {
        std::fprintf(stderr, "%s: cannot open the run log\n", KEVO_EXECUTABLE_NAME);
        return 1;
    }
    // One write per run, so runs that overlap never mix their lines.
    const std::string line =
        standin::LogLine(KEVO_EXECUTABLE_NAME, inherited, EnvironmentNames(), arguments);
    const bool written =
        ::write(log, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(log);
    return written ? 0 : 1;
}

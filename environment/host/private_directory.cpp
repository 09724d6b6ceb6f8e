/*
 * Walks up from the requested folder to the nearest existing one, noting what is missing, then
 * creates those folders from the outermost inwards and stops at the first failure.
 */
#include "environment/host/private_directory.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace host {

void CreatePrivateDirectories(const std::filesystem::path& directory, std::error_code& error) {
    error.clear();
    std::vector<std::filesystem::path> missing;
    for (auto folder = directory; !folder.empty() && !std::filesystem::exists(folder, error);
         folder = folder.parent_path()) {
        missing.push_back(folder);
        // The root is its own parent, so without this the walk would not end.
        if (folder == folder.parent_path())
            break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
        // A path ending in a slash lists its last folder twice, as "a/b/" and "a/b", so the second
        // mkdir meets EEXIST.
        if (::mkdir(folder->c_str(), 0700) != 0 && errno != EEXIST) {
            error.assign(errno, std::generic_category());
            return;
        }
        // The umask may have taken some of the owner's bits away.
        if (::chmod(folder->c_str(), 0700) != 0) {
            error.assign(errno, std::generic_category());
            return;
        }
    }
}

} // namespace host

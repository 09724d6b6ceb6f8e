// Where this installation's folders are: found from the folder this library was loaded from, so
// that an installed tree runs wherever it is unpacked, and a build tree runs as one.
#pragma once

#include <filesystem>

namespace winrt::installation {

// Where each folder lies under the installation's root; relative paths.
struct Layout {
    std::filesystem::path programs;  // kevo-host-desktop, executables/
    std::filesystem::path libraries; // libkevo.so, its siblings, the environment's libraries
    std::filesystem::path data;      // the module's images
};
const Layout& InstalledLayout();

// The installation's root: the folder this library was loaded from, without the layout's
// library folder. Throws std::runtime_error "cannot find the installation: reason".
std::filesystem::path Root();
// Root() joined with each folder of the layout.
std::filesystem::path ProgramFolder();
std::filesystem::path LibraryFolder();
std::filesystem::path DataFolder();

} // namespace winrt::installation

// The installation's root, from the path the dynamic linker loaded this library from.
#include "environment/runtime/installation.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace winrt::installation {

// The folder names come from macros and are thus fixed at compile time. The layout is built on the
// first call and the same object is returned from then on.
const Layout& InstalledLayout() {
    static const Layout layout{KEVO_PROGRAM_DIR, KEVO_LIBRARY_DIR, KEVO_DATA_DIR};
    return layout;
}

std::filesystem::path Root() {
    // Root's own address is looked up, so the answer names the binary that contains this function.
    // dladdr returns 0 on failure.
    Dl_info loaded{};
    if (dladdr(reinterpret_cast<const void*>(&Root), &loaded) == 0 || loaded.dli_fname == nullptr)
        throw std::runtime_error("cannot find the installation: the dynamic linker does not say "
                                 "where its runtime library was loaded from");
    std::error_code error;
    // Symbolic links are resolved first, so the root is found from the real file and not from a
    // link to it.
    const auto folder =
        std::filesystem::canonical(std::filesystem::path(loaded.dli_fname), error).parent_path();
    if (error)
        throw std::runtime_error("cannot find the installation: " + std::string(loaded.dli_fname) +
                                 ": " + error.message());
    // The root is what is left when the library folder's own names are taken off its end.
    std::filesystem::path root = folder;
    const auto& libraries = InstalledLayout().libraries;
    // Names are compared from the last to the first. With a library folder of "lib/x" and the
    // library in /opt/app/lib/x, "x" and then "lib" are taken off, leaving /opt/app.
    for (auto name = libraries.end(); name != libraries.begin();) {
        --name;
        if (root.filename() != *name)
            throw std::runtime_error("cannot find the installation: the runtime library's folder " +
                                     folder.string() + " does not end in " + libraries.string());
        root = root.parent_path();
    }
    return root;
}

std::filesystem::path ProgramFolder() {
    return Root() / InstalledLayout().programs;
}

std::filesystem::path LibraryFolder() {
    return Root() / InstalledLayout().libraries;
}

std::filesystem::path DataFolder() {
    return Root() / InstalledLayout().data;
}

} // namespace winrt::installation

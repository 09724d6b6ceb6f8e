// The floor under kevo-host print-menu: a C++ program, started as the host is, that only loads the
// module with its siblings and the libraries they need, every symbol bound at load as the host
// binds them, and exits.
#include <dlfcn.h>

#include <iostream>

int main() {
    if (dlopen(KEVO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL) != nullptr)
        return 0;
    std::cerr << "cannot load " << KEVO_MODULE_PATH << ": " << dlerror() << "\n";
    return 1;
}

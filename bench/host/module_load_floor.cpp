// The floor under kevo-host print-menu: a C++ program, started as the host is, that only loads the
// module with its siblings and the libraries they need, every symbol bound at load as the host
// binds them, and exits. Most of its cost is the number of libraries: thirty-one empty libraries
// take 2.5-2.8 ms more than an empty C++ program, the module with its siblings 3.2-3.7 (load
// average 35; bench/host/terminal_feel_bench.cpp has what was tried against it).
#include <dlfcn.h>

#include <iostream>

int main() {
    if (dlopen(KEVO_MODULE_PATH, RTLD_NOW | RTLD_LOCAL) != nullptr)
        return 0;
    std::cerr << "cannot load " << KEVO_MODULE_PATH << ": " << dlerror() << "\n";
    return 1;
}

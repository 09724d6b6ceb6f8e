// A system library the store needs only for some work (a server's client library, the password
// hashes), loaded when that work first comes rather than linked into every program's start.
#pragma once

#include <string>

namespace store {

class RunTimeLibrary {
  public:
    // Loads the library of that file name; `what` names it in errors, `package` is the Debian
    // package that installs it. Throws StoreError when it cannot be loaded. The library stays
    // loaded for the life of the process.
    RunTimeLibrary(std::string file, std::string what, std::string package);

    // The function of that name; throws StoreError when the library has none.
    template <class Function> Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(Symbol(name));
    }

  private:
    void* Symbol(const char* name) const;

    std::string file_, what_;
    void* handle_ = nullptr;
};

} // namespace store

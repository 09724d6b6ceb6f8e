// Temporary directories and whole-file reads for the tests.
#include "tests/support/temp_directory.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {

TempDirectory::TempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kevo-host-test-XXXXXX").string();
    // mkdtemp fills in the X's inside pattern itself, so path_ is taken from it afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create temporary directory " + pattern);
    path_ = pattern;
}

TempDirectory::~TempDirectory() {
    // With an error code remove_all reports failure instead of throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    // The temporary stream closes at the end of this statement, so the content can be read back
    // once the call returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << content;
}

} // namespace testsupport

// Loading the module: a missing sibling or one built with another signature makes the load fail
// with the dynamic linker's message, and kevo-host runs the life cycle and exits 0.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace {

namespace fs = std::filesystem;

// A copy of the library folder of the build, with one sibling taken out or replaced.
class LibraryFolder {
  public:
    // The process id keeps test processes that run side by side out of each other's folders. The
    // name is part of the path too, so two cases in one process stay apart.
    explicit LibraryFolder(const std::string& name)
        : path_(fs::temp_directory_path() / ("kevo-" + name + "-" + std::to_string(getpid()))) {
        // Clears what an interrupted run with the same process id may have left; copy_file below
        // throws if its target already exists.
        fs::remove_all(path_);
        fs::create_directories(path_);
        for (const auto& entry : fs::directory_iterator(fs::path(KEVO_LIBRARY).parent_path()))
            fs::copy_file(entry.path(), path_ / entry.path().filename());
    }
    ~LibraryFolder() { fs::remove_all(path_); }
    const fs::path& Path() const { return path_; }

  private:
    // Owned by this object: the constructor creates the folder and the destructor deletes it with
    // its contents.
    fs::path path_;
};

// The replacement decides the kind of failure: null leaves the sibling out, a path puts that
// library under the sibling's name.
struct LoadFailureCase {
    const char* name;
    const char* replacement; // the file that takes libxacc.so's place, or null to leave it out
    std::vector<std::string> message_parts;
};

void PrintTo(const LoadFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFailures : public testing::TestWithParam<LoadFailureCase> {};

// The probe loads the copied module, and the test counts on that copy finding its siblings in its
// own folder. If it took them from the build's folder, the load would succeed and the exit code
// would not be 3.
TEST_P(LoadFailures, StopTheLoadWithTheLinkersMessage) {
    const auto& c = GetParam();
    LibraryFolder folder(c.name);
    // Needed for both cases: it makes the sibling missing, and it clears the way for copy_file,
    // which refuses to overwrite.
    fs::remove(folder.Path() / "libxacc.so");
    if (c.replacement != nullptr)
        fs::copy_file(c.replacement, folder.Path() / "libxacc.so");
    const auto probe = testsupport::RunChild(
        {KEVO_PROBE, "--library", (folder.Path() / "libkevo.so").string(), "init-host"});
    EXPECT_EQ(probe.exit_code, 3) << probe.out << probe.err;
    const auto failures = testsupport::LinesStartingWith(probe.out, "load-failed ");
    ASSERT_EQ(failures.size(), 1u) << probe.out;
    for (const auto& part : c.message_parts)
        EXPECT_NE(failures[0].find(part), std::string::npos) << failures[0];
    // The load fails as a whole, so not even the siblings that are intact may have been called.
    EXPECT_TRUE(testsupport::LinesStartingWith(probe.out, "call ").empty());
}

// Only parts of the message are compared, because the full text may contain the temporary path. In
// the second case the part is the parameter list of the wanted symbol, with each type name
// preceded by its length: ERRORCLASS has 10 letters, INICLASS 8.
INSTANTIATE_TEST_SUITE_P(
    Loading, LoadFailures,
    testing::Values(LoadFailureCase{"MissingSibling",
                                    nullptr,
                                    {"cannot load", "libxacc.so", "cannot open shared object"}},
                    LoadFailureCase{"SiblingWithAnotherSignature",
                                    KEVO_WRONG_XACC,
                                    {"cannot load", "F10ERRORCLASS8INICLASS", "not found"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here the module itself is absent, yet the probe reports it in the same way: exit code 3 and a
// single load-failed line that starts its message with the path asked for.
TEST(Loading, MissingModuleLibraryIsReportedByName) {
    const auto probe =
        testsupport::RunChild({KEVO_PROBE, "--library", "/nonexistent/libkevo.so", "init-host"});
    EXPECT_EQ(probe.exit_code, 3);
    EXPECT_EQ(testsupport::LinesStartingWith(probe.out, "load-failed ").size(), 1u);
    EXPECT_NE(probe.out.find("cannot load /nonexistent/libkevo.so: "), std::string::npos)
        << probe.out;
}

// An empty stderr is required besides the exit code, so a complaint during the run fails the test
// even if the host ends normally.
TEST(Loading, HostRunsTheLifeCycleAndExitsZero) {
    const auto host = testsupport::RunChild({KEVO_HOST, "check"});
    EXPECT_EQ(host.exit_code, 0) << host.err;
    EXPECT_EQ(host.err, "");
}

} // namespace

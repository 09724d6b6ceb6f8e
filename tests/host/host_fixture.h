// A kevo-host run against files of its own in a temporary folder: database, log, INI file, and
// the XDG directories and the site's INI file pointed there, so a test never touches the
// machine's or the user's own files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_directory.h"

namespace hosttest {

using testsupport::ChildResult;
using testsupport::ReadFile;
using testsupport::RunChild;
using testsupport::TempDirectory;
using testsupport::WriteFile;

class HostFixture : public ::testing::Test {
  protected:
    std::filesystem::path Database() const { return dir_ / "kevo.db"; }
    // What --db names: location_ when set (a server's database), else Database().
    std::string DatabaseLocation() const {
        return location_.empty() ? Database().string() : location_;
    }
    std::filesystem::path Log() const { return dir_ / "host.log"; }
    // The site's INI file (KEVO_SYSTEM_INI), and the one under the fixture's XDG_CONFIG_DIRS.
    std::filesystem::path SiteIni() const { return dir_ / "site.ini"; }
    std::filesystem::path XdgSiteIni() const { return dir_ / "xdg" / "kevo" / "kevo.ini"; }

    // kevo-host with the arguments, then --db, --log and --ini for this fixture's files.
    ChildResult Host(std::vector<std::string> arguments, const std::string& input = {}) const;
    // kevo-host with exactly the arguments given; its standard output goes to stdout_file when one
    // is named (out is then empty).
    ChildResult HostOnly(const std::vector<std::string>& arguments, const std::string& input = {},
                         const std::string& stdout_file = {}) const;
    // Creates the database with its defaults (through print-menu).
    void CreateDatabase() const;
    // Runs SQL on the database --db names.
    void Sql(const std::string& sql) const;
    // The rows that print-menu prints, without the heading.
    std::vector<std::string> MenuTexts(std::vector<std::string> extra = {}) const;
    ChildResult Script(const std::string& script, std::vector<std::string> extra = {},
                       const std::string& input = {}) const;
    std::string User() const;

    TempDirectory dir_;
    std::string location_;
    std::map<std::string, std::string> environment_; // more variables for the runs
    std::filesystem::path program_ = KEVO_HOST;      // the kevo-host these runs start
    std::vector<std::string> wrapper_;               // a command that runs it, such as a time limit
};

// A copy of the program with its libraries and executables, to take parts of it away.
class InstalledCopy : public HostFixture {
  protected:
    void SetUp() override;
    std::filesystem::path Installed(const std::filesystem::path& folder) const {
        return dir_ / "install" / folder;
    }
    std::filesystem::path Libraries() const;   // the copy's private library folder
    std::filesystem::path Executables() const; // the copy's stand-in executables
};

} // namespace hosttest

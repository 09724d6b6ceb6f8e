// The site's INI files and the user's, layered key by key: what check --verbose says is in force
// and where it came from, keys a site fixes, and site files that cannot be used.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/host/host_fixture.h"

namespace hosttest {
namespace {

using SiteSettings = HostFixture;

struct LayerCase {
    const char* name;
    std::optional<std::string> site; // the site file's content; nullopt: no site file
    std::optional<std::string> user; // the user's default file; nullopt: none
    std::vector<std::string> shown;  // lines of check --verbose, with {site} and {user} for paths
    std::vector<std::string> hidden; // texts check --verbose must not show
};

TEST_F(SiteSettings, CheckShowsEachValueInForceWithTheFileAndLineItCameFrom) {
    const auto user_file = dir_ / "home" / "config" / "kevo" / "kevo.ini";
    const std::vector<LayerCase> cases = {
        {"site file only",
         "[kevo]\ndatabase=/srv/site.db\n[globals]\napplication=SITE\n",
         std::nullopt,
         {"  site  {site}  read", "  user  {user}  not there",
          "[kevo] database=/srv/site.db  from {site} line 2",
          "[globals] application=SITE  from {site} line 4", "[globals] hide_tree=1  default",
          "database: the SQLite file /srv/site.db"},
         {}},
        {"user file only",
         std::nullopt,
         "[globals]\nhide_tree=0\n",
         {"  site  {site}  not there", "  user  {user}  read",
          "[globals] hide_tree=0  from {user} line 2", "[kevo] database="},
         {}},
        {"both: the user's value wins key by key",
         "[kevo]\ndatabase=/srv/site.db\n[globals]\napplication=SITE\nhide_tree=0\n",
         "; mine\n[GLOBALS]\nApplication=MINE\n[kevo]\ndatabse=host=x password=typo\n",
         {"[globals] application=MINE  from {user} line 3",
          "[globals] hide_tree=0  from {site} line 5",
          "[kevo] database=/srv/site.db  from {site} line 2",
          "[kevo] databse  from {user} line 5, a key the host does not read"},
         {"typo"}},
        {"a fixed key: the site's value wins over the user's",
         "[site]\nfixed = kevo.database, globals.flags\n[kevo]\ndatabase=/srv/site.db\n",
         "[kevo]\ndatabase=/home/me/mine.db\n[globals]\nflags=S\n[site]\nfixed=\n",
         {"[kevo] database=/srv/site.db  from {site} line 4, fixed by the site (not used: {user} "
          "line 2)",
          "[globals] flags=  default, fixed by the site (not used: {user} line 4)",
          "[site] fixed=kevo.database, globals.flags  from {site} line 2, fixed by the site (not "
          "used: {user} line 6)",
          "database: the SQLite file /srv/site.db"},
         {"mine.db"}},
        {"a password in the user's connection string is never shown",
         std::nullopt,
         "[kevo]\ndatabase=host=db.example dbname=kevo password=s3cret\n",
         {"database: a PostgreSQL server, ", "host='db.example'", "dbname='kevo'",
          "; its connection string holds a password, which is refused",
          "[kevo] database=", "from {user} line 2"},
         {"s3cret"}},
    };
    const auto fill = [&](std::string line) {
        for (const auto& [mark, path] : {std::pair{std::string("{site}"), SiteIni().string()},
                                         std::pair{std::string("{user}"), user_file.string()}})
            for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark))
                line.replace(at, mark.size(), path);
        return line;
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SiteIni());
        std::filesystem::remove(user_file);
        if (c.site)
            WriteFile(SiteIni(), *c.site);
        if (c.user) {
            std::filesystem::create_directories(user_file.parent_path());
            WriteFile(user_file, *c.user);
        }
        const auto run = HostOnly({"check", "--verbose"});
        EXPECT_EQ(run.exit_code, 0) << run.err;
        for (const auto& line : c.shown)
            EXPECT_NE(run.out.find(fill(line)), std::string::npos) << fill(line) << "\n" << run.out;
        for (const auto& text : c.hidden)
            EXPECT_EQ(run.out.find(text), std::string::npos) << run.out;
    }
}

// A user's value of a fixed key is not taken by any command, which logs that it was left out; a
// user's connection string with a password is refused, as it is without a site file.
TEST_F(SiteSettings, CommandsUseTheFixedValueAndRefuseAPasswordOfTheUsersFile) {
    const auto user_file = dir_ / "home" / "config" / "kevo" / "kevo.ini";
    std::filesystem::create_directories(user_file.parent_path());
    WriteFile(SiteIni(), "[site]\nfixed=kevo.log\n[kevo]\nlog=" + Log().string() + "\n");
    WriteFile(user_file, "[kevo]\nlog=" + (dir_ / "mine.log").string() +
                             "\ndatabase=" + Database().string() + "\n");
    const auto menu = HostOnly({"print-menu"});
    EXPECT_EQ(menu.exit_code, 0) << menu.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "mine.log"));
    EXPECT_TRUE(std::filesystem::exists(Database()));
    const std::string log = ReadFile(Log());
    EXPECT_NE(log.find("kevo-host 1.0.0 starts"), std::string::npos) << log;
    EXPECT_NE(log.find("the site fixes [kevo] log: " + user_file.string() + " line 2 is not used"),
              std::string::npos)
        << log;

    WriteFile(user_file, "[kevo]\ndatabase=host=127.0.0.1 dbname=kevo password=s3cret\n");
    const auto refused = HostOnly({"print-menu"});
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_NE(refused.err.find("holds a password, which is refused"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.err.find("s3cret"), std::string::npos) << refused.err;
}

struct BadSiteCase {
    const char* name;
    std::string target; // the site file is a link to it; empty: content is written there
    std::string content;
    std::string reason; // after "cannot read INI file SITE: "
};

// A site file that is there but cannot be used stops every command with the reason and the file,
// as the user's own file does; the user's file never replaces it. The folders of XDG_CONFIG_DIRS
// hold site files as well.
TEST_F(SiteSettings, ASiteFileThatCannotBeUsedStopsTheCommandNamingIt) {
    const std::string folder = dir_.Path().string();
    const std::vector<BadSiteCase> cases = {
        {"a folder", folder, "", "it is a folder, not a regular file"},
        {"unreadable", "/proc/self/mem", "", "Input/output error"},
        {"too large", "", "#" + std::string(1024 * 1024, '-') + "\n",
         "it is larger than the limit of 1048576 bytes"},
        {"a line that is no setting", "", "[kevo]\n\ndatabase /srv/x.db\n",
         "line 3 is neither a [section] header, a key=value setting nor a comment: database "
         "/srv/x.db"},
        {"a setting before any section", "", "database=/srv/x.db\n[kevo]\n",
         "line 1 is a setting outside any [section]"},
        {"a fixed name that is no section.key", "", "[site]\nfixed=database\n",
         "line 2: fixed= takes section.key names (kevo.database), not database"},
    };
    const auto user_file = dir_ / "home" / "config" / "kevo" / "kevo.ini";
    std::filesystem::create_directories(user_file.parent_path());
    WriteFile(user_file, "[globals]\nhide_tree=0\n");
    for (const BadSiteCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SiteIni());
        if (c.target.empty())
            WriteFile(SiteIni(), c.content);
        else
            std::filesystem::create_symlink(c.target, SiteIni());
        for (const auto& command : {std::vector<std::string>{"check"}, {"print-menu"}}) {
            const auto run = HostOnly(command);
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_NE(run.err.find("cannot read INI file " + SiteIni().string() + ": " + c.reason),
                      std::string::npos)
                << run.err;
        }
    }
    std::filesystem::remove(SiteIni());
    const auto file = [this](const std::string& name, const std::string& content) {
        WriteFile(dir_ / name, content);
        return (dir_ / name).string();
    };
    // The same reader for the user's file, and for a site file under XDG_CONFIG_DIRS.
    std::filesystem::remove(SiteIni());
    std::filesystem::create_directories(XdgSiteIni().parent_path());
    WriteFile(XdgSiteIni(), "[kevo]\ngarbage\n");
    auto run = HostOnly({"check"});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("cannot read INI file " + XdgSiteIni().string() + ": line 2 is neither"),
              std::string::npos)
        << run.err;
    std::filesystem::remove(XdgSiteIni());
    run = HostOnly({"check", "--ini", file("mine.ini", "[kevo]\ngarbage\n")});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("cannot read INI file " + folder + "/mine.ini: line 2 is neither"),
              std::string::npos)
        << run.err;
}

} // namespace
} // namespace hosttest

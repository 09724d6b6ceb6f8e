// The INI-file manager over a real file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/shared_data.h"

namespace {

namespace fs = std::filesystem;

class IniFile : public testing::Test {
  protected:
    void TearDown() override { fs::remove(path_); }

    void Write(const std::string& text) { std::ofstream(path_) << text; }
    std::string Read() const {
        std::ifstream in(path_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const fs::path path_ =
        fs::temp_directory_path() / ("kevo-ini-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(IniFile, MissingFileIsEmpty) {
    INIClass ini;
    ini.Init(path_.string());
    EXPECT_EQ(ini.Fetch("Tree", "Hide", "N"), "N");
    EXPECT_EQ(ini.Fetch("Tree", "Hide"), "");
    EXPECT_FALSE(fs::exists(path_));
}

TEST_F(IniFile, FetchFindsKeysOfTheirSectionOnly) {
    Write("; settings\n[Tree]\n  Hide = S \nwidth=40\n\n[Other]\nHide=N\n");
    INIClass ini;
    ini.Init(path_.string());
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    for (const auto& c : {Case{"Tree", "Hide", "S"}, Case{"tree", "HIDE", "S"},
                          Case{"Tree", "width", "40"}, Case{"Other", "Hide", "N"},
                          Case{"Other", "width", "default"}, Case{"None", "Hide", "default"}})
        EXPECT_EQ(ini.Fetch(c.section, c.key, "default"), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniFile, UpdateWritesBackAndKeepsTheRestOfTheFile) {
    Write("; settings\n[Tree]\nHide=S\n\n[Other]\nHide=N\n");
    INIClass ini;
    ini.Init(path_.string());
    ini.Update("Tree", "Hide", "N");
    ini.Update("Tree", "Width", "40");
    ini.Update("New", "Key", "1");
    EXPECT_EQ(Read(), "; settings\n[Tree]\nHide=N\nWidth=40\n\n[Other]\nHide=N\n[New]\nKey=1\n");

    INIClass reread;
    reread.Init(path_.string());
    EXPECT_EQ(reread.Fetch("Tree", "Width"), "40");
    EXPECT_EQ(reread.Fetch("New", "Key"), "1");
}

// A line break would write a line of its own (another key, another section): the update is
// refused and the file left as it was.
TEST_F(IniFile, UpdateWithALineBreakIsRefusedAndChangesNothing) {
    Write("[Tree]\nHide=S\n");
    INIClass ini;
    ini.Init(path_.string());
    struct Case {
        const char *section, *key, *value;
    };
    for (const Case& c :
         {Case{"Tree", "Hide", "N\n[kevo]\ndatabase=/tmp/x.db"}, Case{"Tree", "Hide", "N\r"},
          Case{"Tree", "Hide\nWidth", "40"}, Case{"Tree]\n[kevo", "database", "/tmp/x.db"}}) {
        SCOPED_TRACE(c.value);
        ini.Update(c.section, c.key, c.value);
        EXPECT_EQ(Read(), "[Tree]\nHide=S\n");
        EXPECT_EQ(ini.Fetch("Tree", "Hide"), "S");
        EXPECT_EQ(ini.Fetch("kevo", "database", "none"), "none");
    }
}

TEST_F(IniFile, UpdateOfAMissingFileCreatesIt) {
    INIClass ini;
    ini.Init(path_.string());
    ini.Update("Tree", "Hide", "S");
    EXPECT_EQ(Read(), "[Tree]\nHide=S\n");
}

} // namespace

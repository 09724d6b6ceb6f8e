// The shared tables' managers: one set per thread, reading through the installed table source.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <thread>

#include "environment/bdcom/scripted_tables.h"
#include "platform/shared_data.h"

namespace {

// An error manager that keeps what reaches it.
class KeptErrors : public ErrorClass {
  public:
    // Joins code and message into one text, so code 2 for VSY becomes "2 cannot open table VSY".
    // The message is copied, because the view need not outlive the call.
    void Throw(int code, std::string_view message) override {
        reports.push_back(std::to_string(code) + " " + std::string(message));
    }
    std::vector<std::string> reports;
};

// The managers belong to the thread and outlive a test, so TearDown has to undo what the test did
// to them.
class TableManagers : public testing::Test {
  protected:
    void SetUp() override { bdcom::InstallTableSource(tables_); }
    void TearDown() override {
        bdcom::InstallTableSource(nullptr);
        // A test's KeptErrors is a local object and already destroyed at this point. The bindings
        // are cleared before the tables are closed, so that closing has no dead manager to report
        // to.
        for (FileManager* table : bdcom::AllTableManagers())
            table->SetErrors(nullptr);
        RELATE_TAO().Close();
        RELATE_VSY().Close();
    }

    std::shared_ptr<bdcom::ScriptedTables> tables_ = std::make_shared<bdcom::ScriptedTables>();
};

// Counting distinct names shows that no two tables share one. The relation managers must refer to
// the very same objects that ACCESS_TAO and ACCESS_VSY return, hence the comparison of addresses.
TEST_F(TableManagers, ThereAre347DistinctTablesWithTaoAndVsyAmongThem) {
    std::set<std::string> names;
    std::set<FileManager*> managers;
    for (FileManager* table : bdcom::AllTableManagers()) {
        names.emplace(table->TableName());
        managers.insert(table);
    }
    EXPECT_EQ(names.size(), 347u);
    EXPECT_TRUE(managers.contains(&ACCESS_TAO()));
    EXPECT_TRUE(managers.contains(&ACCESS_VSY()));
    EXPECT_EQ(ACCESS_TAO().TableName(), "TAO");
    EXPECT_EQ(ACCESS_VSY().TableName(), "VSY");
    EXPECT_EQ(&RELATE_TAO().File(), &ACCESS_TAO());
    EXPECT_EQ(&RELATE_VSY().File(), &ACCESS_VSY());
}

TEST_F(TableManagers, EachThreadHasItsOwnManagers) {
    KeptErrors errors;
    ACCESS_TAO().SetErrors(&errors);
    FileManager* other_tao = nullptr;
    // Starts as non-null on purpose: only the value read inside the thread can turn it into null.
    ErrorClass* other_binding = &errors;
    std::thread([&] {
        other_tao = &ACCESS_TAO();
        other_binding = ACCESS_TAO().Errors();
    }).join();
    // The other thread has ended, so its manager's address may be compared but no longer used.
    EXPECT_NE(other_tao, &ACCESS_TAO());
    EXPECT_EQ(other_binding, nullptr);
    EXPECT_EQ(ACCESS_TAO().Errors(), &errors);
}

// Next returns 0 while there is a record and fills the buffer with it: "S", then "N". The third
// call fails and empties the buffer, so the last record can't be mistaken for a current one.
// SetToStart makes the first record readable again, and an unknown field reads as empty.
TEST_F(TableManagers, NextReadsRecordsInOrderAndPastTheEndClearsTheBuffer) {
    tables_->SetRecords("TAO", {{{"MARCA", "S"}}, {{"MARCA", "N"}}});
    ASSERT_EQ(RELATE_TAO().Open(), 0);
    auto& tao = ACCESS_TAO();
    tao.ClearBuffer();
    tao.SetToStart();
    EXPECT_EQ(tao.Next(), 0);
    EXPECT_EQ(tao.Field("MARCA"), "S");
    EXPECT_EQ(tao.Next(), 0);
    EXPECT_EQ(tao.Field("MARCA"), "N");
    EXPECT_NE(tao.Next(), 0);
    EXPECT_EQ(tao.Field("MARCA"), "");
    tao.SetToStart();
    EXPECT_EQ(tao.Next(), 0);
    EXPECT_EQ(tao.Field("MARCA"), "S");
    EXPECT_EQ(tao.Field("NOSUCHFIELD"), "");
}

TEST_F(TableManagers, NextOnAClosedTableFailsAndClearsTheBuffer) {
    tables_->SetRecords("VSY", {{{"ENVIOINCAP", "1"}}});
    ASSERT_EQ(RELATE_VSY().Open(), 0);
    // A successful read first, so that the buffer holds something for the failing read after Close
    // to clear.
    ASSERT_EQ(ACCESS_VSY().Next(), 0);
    ASSERT_EQ(RELATE_VSY().Close(), 0);
    EXPECT_NE(ACCESS_VSY().Next(), 0);
    EXPECT_EQ(ACCESS_VSY().Field("ENVIOINCAP"), "");
}

// The failure reaches the caller twice, as a non-zero result of Open and as one report to the
// manager bound to that table. The table stays closed, so Next fails as well.
TEST_F(TableManagers, OpenFailureIsReportedThroughTheTablesErrorManager) {
    KeptErrors errors;
    ACCESS_VSY().SetErrors(&errors);
    tables_->FailOpen("VSY");
    EXPECT_NE(RELATE_VSY().Open(), 0);
    EXPECT_EQ(errors.reports, std::vector<std::string>{"2 cannot open table VSY"});
    EXPECT_NE(ACCESS_VSY().Next(), 0);
}

// No manager is bound here, so the open must cope with a null one and still return its failure.
TEST_F(TableManagers, OpenFailureWithoutAnErrorManagerOnlyFails) {
    tables_->FailOpen("TAO");
    EXPECT_NE(RELATE_TAO().Open(), 0);
}

// Asking for the driver's name leaves no trace in the operations, which hold the open, the command
// and the close in order. TAO has no scripted driver and answers with the default, SQLite.
TEST_F(TableManagers, DriverNameAndCommandsGoThroughTheSource) {
    tables_->SetDriver("VSY", "ORACLE");
    tables_->SetCommandReply("ok");
    EXPECT_EQ(ACCESS_VSY().DriverName(), "ORACLE");
    EXPECT_EQ(ACCESS_TAO().DriverName(), "SQLite");
    ASSERT_EQ(RELATE_VSY().Open(), 0);
    EXPECT_EQ(ACCESS_VSY().SendDriverCommand("ALTER SESSION"), "ok");
    EXPECT_EQ(RELATE_VSY().Close(), 0);
    using Kind = bdcom::TableOperation::Kind;
    EXPECT_EQ(tables_->Operations(),
              (std::vector<bdcom::TableOperation>{{"VSY", Kind::Open, ""},
                                                  {"VSY", Kind::Command, "ALTER SESSION"},
                                                  {"VSY", Kind::Close, ""}}));
    EXPECT_EQ(tables_->Commands(), (std::vector<bdcom::DriverCommand>{{"VSY", "ALTER SESSION"}}));
}

// Drops the source that SetUp installed. A table then opens normally but has no records, so the
// first Next already fails.
TEST_F(TableManagers, DefaultSourceHasEmptyTablesOnSqlite) {
    bdcom::InstallTableSource(nullptr);
    EXPECT_EQ(ACCESS_VSY().DriverName(), "SQLite");
    ASSERT_EQ(RELATE_TAO().Open(), 0);
    EXPECT_NE(ACCESS_TAO().Next(), 0);
    EXPECT_EQ(ACCESS_TAO().Field("MARCA"), "");
}

// Each thread sends through its own VSY manager, but they all end in the one shared source. 8
// threads with 100 commands each must leave 800 entries; a smaller count would mean that
// concurrent additions were lost.
TEST_F(TableManagers, ScriptedTablesRecordCommandsFromManyThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 100; ++i)
                ACCESS_VSY().SendDriverCommand("X");
        });
    // The commands are counted after the joins, when no thread can still be adding one.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(tables_->Commands().size(), 800u);
}

} // namespace

// The framework's error manager reports for the procedure in force.
#include <gtest/gtest.h>

#include "platform/shared_data.h"

namespace {

TEST(ErrorClass, ThrowReportsTheProcedureInForceAndKeepsTheCode) {
    ErrorStatusClass status;
    ErrorClass errors;
    errors.Init(&status);
    errors.SetProcedureName("Kevo:TreeApp");
    testing::internal::CaptureStderr();
    errors.Throw(33, "cannot read table TAO");
    errors.SetProcedureName();
    errors.Throw(2, "cannot open table VSY");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Kevo:TreeApp: cannot read table TAO\n: cannot open table VSY\n");
    EXPECT_EQ(status.LastCode(), 2);
    EXPECT_EQ(errors.ProcedureName(), "");
}

TEST(ErrorClass, ThrowWithoutAStatusStillReports) {
    ErrorClass errors;
    testing::internal::CaptureStderr();
    errors.Throw(2, "cannot open table TAO");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ": cannot open table TAO\n");
}

} // namespace

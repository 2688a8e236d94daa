/*
 * Runs the Statistics command over four answers to its file dialog: a cancel, a crypt made with
 * the Quick method, a plain file and a name that does not exist. Each case compares the outcome
 * and the whole dialog record, which ClearRecord empties first. The last check confirms the
 * refused file was only read.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "OpsFixture.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;
using StatisticsCommand = OpsTest;

TEST_F(StatisticsCommand, ShowsTheChosenCryptOrTheReasonItCannot) {
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "twelve bytes");
  // The 12 in the expected statistics line is the length of "twelve bytes".
  MakeCrypt(original, Path("a.crp"), "pw", "Quick");
  WriteFileBytes(Path("plain.txt"), "AX0 is no crypt");
  struct Case {
    std::optional<std::string> chosen;
    Lines expected;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {std::nullopt, {"statistics file"}, Outcome::Cancelled},
      {Path("a.crp"),
       {"statistics file", StatisticsLine(Path("a.crp"), original, 12, "pw", "Quick (Method 1)")},
       Outcome::Completed},
      {Path("plain.txt"),
       {"statistics file",
        "message exclamation: The file you selected is not a Quorvane encrypted file."},
       Outcome::Refused},
      {Path("missing.crp"),
       {"statistics file", "message stop: Unable to open file to read statistics from."},
       Outcome::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.value_or("cancelled"));
    m_desktop.ClearRecord();
    // A nullopt answer cancels the dialog, so that case's record holds only the dialog line.
    m_desktop.AnswerStatisticsFile(c.chosen);
    EXPECT_EQ(OnFileStatistics(m_app, m_desktop, ""), c.outcome);
    EXPECT_EQ(m_desktop.Record(), c.expected);
  }
  EXPECT_EQ(ReadFileBytes(Path("plain.txt")), "AX0 is no crypt");
}

}  // namespace
}  // namespace quorvane::test

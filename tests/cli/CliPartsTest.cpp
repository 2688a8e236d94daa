// The CLI's own small pieces: names, password lines, JSON strings, the meter's lines.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>

#include "cli/ConsoleText.h"
#include "cli/CryptNames.h"
#include "cli/Listings.h"
#include "cli/MeterText.h"
#include "cli/PasswordInput.h"
#include "support/TempDir.h"

namespace quorvane::test {
namespace {

// AbsoluteName joins a relative name to the current folder and drops "." parts and doubled
// slashes, but keeps ".." and a trailing slash; absolute names and the empty name come back
// unchanged. The test changes the process's working folder, so it goes back to the saved one at
// the end.
TEST(CryptNames, AbsoluteNameResolvesAgainstTheCurrentFolder) {
  TempDir dir;
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.Path().c_str()), 0);
  const std::string here = dir.Path();
  EXPECT_EQ(AbsoluteName("a.txt"), here + "/a.txt");
  EXPECT_EQ(AbsoluteName("./a.txt"), here + "/a.txt");
  EXPECT_EQ(AbsoluteName("sub//./b"), here + "/sub/b");
  EXPECT_EQ(AbsoluteName("../x"), here + "/../x");
  EXPECT_EQ(AbsoluteName("sub/"), here + "/sub/");
  EXPECT_EQ(AbsoluteName("/abs//x"), "/abs//x") << "absolute names are used as given";
  EXPECT_EQ(AbsoluteName(""), "");
  ASSERT_EQ(chdir(previous), 0);
}

// Each case pipes its input to ReadSecretLine, then reads what is left, to show the reader stopped
// right after the first line end. For "pw\r\nnext\n" (10 bytes), 4 are consumed and the later read
// returns the other 6.
TEST(PasswordLine, FirstLineWithoutItsLineEnd) {
  const struct {
    std::string input;
    std::string line;
    bool sawLineEnd;
    // Counts the line end too: "pw\r\n" takes 4 bytes, though the line is "pw".
    std::size_t consumed;  // nothing after the first line is taken
  } cases[] = {
      {"pw\n", "pw", true, 3},     {"pw\r\nnext\n", "pw", true, 4},
      {"pw", "pw", false, 2},      {"", "", false, 0},
      {"\n", "", true, 1},         {"pw\r", "pw\r", false, 3},  // only "\r\n" is a line end
      {"a\rb\n", "a\rb", true, 4}, {std::string("n\0ul\n", 5), std::string("n\0ul", 4), true, 5},
  };
  for (const auto& c : cases) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
    // The writer is closed first, so input without a line end, such as "pw", meets end of file and
    // gives sawLineEnd false instead of waiting for more.
    close(fds[1]);
    SecretLine line;
    ReadSecretLine(fds[0], line);
    EXPECT_EQ(line.status, SecretLine::Status::Ok);
    EXPECT_EQ(line.text.view(), c.line) << c.input;
    EXPECT_EQ(line.sawLineEnd, c.sawLineEnd) << c.input;
    char rest[16];
    // Sixteen bytes hold the longest leftover, 6 bytes; when everything was consumed, read sees
    // end of file and returns 0.
    EXPECT_EQ(read(fds[0], rest, sizeof rest), static_cast<ssize_t>(c.input.size() - c.consumed))
        << c.input;
    close(fds[0]);
  }
}

// -1 names no open descriptor, so the read fails: status Error with a nonzero error number.
TEST(PasswordLine, BadDescriptorIsAnError) {
  SecretLine line;
  ReadSecretLine(-1, line);
  EXPECT_EQ(line.status, SecretLine::Status::Error);
  EXPECT_NE(line.error, 0);
}

// reserve(64) gives the string a buffer that "hunter2" fits without moving. Comparing data()
// before and after then shows that ClearSecret emptied that same buffer, and the 7 old bytes read
// back as zero.
TEST(PasswordLine, ClearSecretZeroesTheBuffer) {
  std::string secret;
  secret.reserve(64);
  secret = "hunter2";
  const char* data = secret.data();
  ClearSecret(secret);
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(secret.data(), data) << "cleared in place";
  for (int i = 0; i < 7; ++i) EXPECT_EQ(data[i], '\0');
}

TEST(JsonText, StringsAreValidJsonForAnyBytes) {
  const struct {
    std::string bytes;
    std::string json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"q\"b\\", "\"q\\\"b\\\\\""},
      {"a\nb\tc\x01\x7f", "\"a\\nb\\tc\\u0001\\u007f\""},
      {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
      {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xE2\x82\xAC \xF0\x9F\x98\x80\""},
      {"bad\xE9", "\"bad\xEF\xBF\xBD\""},                            // Latin-1 byte
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // overlong
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
      {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // cut short
      {"\xC2\x9D\xC2\x80\xC2\xA0", "\"\\u009d\\u0080\xC2\xA0\""},    // C1 controls
  };
  for (const auto& c : cases) {
    const std::string json = JsonString(c.bytes);
    EXPECT_EQ(json, c.json);
    // The string is wrapped in an array so that the parser reads it as a whole JSON document.
    const std::string wrapped = "[" + json + "]";
    QJsonParseError error{};
    QJsonDocument::fromJson(QByteArray(wrapped.data(), static_cast<qsizetype>(wrapped.size())),
                            &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
  }
}

// Each control character becomes one '?': ESC goes but "[2J" stays as plain text, and a two-byte
// C1 control yields a single '?'.
TEST(ConsoleLines, ControlCharactersCannotBreakALine) {
  EXPECT_EQ(OneLine("a\nb\x1b[2Jc\td"), "a?b?[2Jc?d");
  EXPECT_EQ(OneLine("caf\xC3\xA9"), "caf\xC3\xA9");
  // The C1 controls in UTF-8 (U+0080 to U+009F) start sequences too: U+009B is CSI, U+009D OSC.
  EXPECT_EQ(OneLine("a\xC2\x9B"
                    "2Jb\xC2\x9D"
                    "0;t\xC2\x80\xC2\x9F\xC2\xA0"),
            "a?2Jb?0;t??\xC2\xA0");
}

// MeterHeading puts one space after the label and two before the method, and fits the result into
// one column less than the width by cutting the path from the left behind "...".
TEST(MeterText, HeadingFitsTheTerminalShorteningThePathFromTheLeft) {
  EXPECT_EQ(MeterHeading("Encrypting File:", "/home/user/report.txt",
                         "Using Secure Encryption Method", 80),
            "Encrypting File: /home/user/report.txt  Using Secure Encryption Method");

  const std::string longPath = "/" + std::string(200, 'x') + "/tail.txt";
  const std::string fitted =
      MeterHeading("Encrypting File:", longPath, "Using Secure Encryption Method", 80);
  EXPECT_EQ(DisplayWidth(fitted), 79u);
  EXPECT_EQ(fitted.rfind("Encrypting File: ...", 0), 0u);
  EXPECT_THAT(fitted, ::testing::EndsWith("/tail.txt  Using Secure Encryption Method"));

  // A multi-byte name is shortened on character boundaries.
  const std::string wide = "/" + std::string(60, 'a') + "\xC3\xA9\xC3\xA9\xC3\xA9";
  // 17 columns of label and space, 3 of "...", 2 of "éé", then 2 spaces and 29 of method make 53,
  // that is 54 - 1. Each "é" is two bytes but one column, so the cut falls between characters.
  EXPECT_EQ(MeterHeading("Decrypting File:", wide, "Using Quick Decryption Method", 54),
            "Decrypting File: ...\xC3\xA9\xC3\xA9  Using Quick Decryption Method");
  // Without room for any of the path it goes; narrower still, the line's beginning stays.
  EXPECT_EQ(MeterHeading("Encrypting File:", longPath, "Using Secure Encryption Method", 50),
            "Encrypting File:  Using Secure Encryption Method");
  // The label, two spaces and method take 48 columns; at width 50, "..." and any path would pass
  // 49, so the path goes. At 21 the 20 columns that fit are kept from the left: 16 + 2 + "Us".
  EXPECT_EQ(MeterHeading("Encrypting File:", longPath, "Using Secure Encryption Method", 21),
            "Encrypting File:  Us");
  // The wipe's heading has no path.
  EXPECT_EQ(MeterHeading("Wiping Original File:", "", "Pass 2", 80),
            "Wiping Original File:  Pass 2");
}

// 50 of 100 MiB in 2 s.
MeterFigures HalfWay() {
  MeterFigures figures;
  figures.percent = 50;
  // The rate is 50 MiB over 2 s, 25 MiB/s; the 50 MiB left at that rate take 2 s, shown as "ETA
  // 0:02".
  figures.bytesTotal = 100 << 20;
  figures.bytesDone = 50 << 20;
  figures.seconds = 2;
  return figures;
}

TEST(MeterText, StatusShowsBarPercentageBytesRateAndTimeLeft) {
  const MeterFigures half = HalfWay();
  // Half of the 38 cells inside the brackets: 19 '=', then the '>' head, then 18 spaces.
  EXPECT_EQ(MeterStatus(half, 100), "[" + std::string(19, '=') + ">" + std::string(18, ' ') +
                                        "]   50%  50.0 MiB  25.0 MiB/s  ETA 0:02");

  // Before there is a rate, the time left is unknown.
  MeterFigures start = half;
  start.percent = 0;
  start.bytesDone = 0;
  start.seconds = 0.01;
  // With nothing done yet, the rate and time left print as dashes, and the bar opens with a blank
  // "[ ".
  EXPECT_THAT(MeterStatus(start, 100), ::testing::EndsWith("]    0%  0 B  - B/s  ETA -:--"));
  EXPECT_EQ(MeterStatus(start, 100).rfind("[ ", 0), 0u);

  // Without byte counts (the wipe), the bar and the percentage.
  MeterFigures wipe;
  wipe.percent = 100;
  // "[", 21 '=' and "]  100%" make 29 columns, one less than the width of 30.
  EXPECT_EQ(MeterStatus(wipe, 30), "[" + std::string(21, '=') + "]  100%");
}

// For each width, the line stays within width - 1 and keeps "50%". Narrowing gives up the rate
// first, then the byte count, then the time left, then the bar; at 8 columns only the percentage
// is left.
TEST(MeterText, StatusGivesUpTheRateThenTheBytesThenTheTimeLeftThenTheBar) {
  const MeterFigures half = HalfWay();
  struct Case {
    std::size_t width;
    bool bar, bytes, rate, left;
  };
  for (const Case& c : {Case{200, true, true, true, true}, Case{60, true, true, true, true},
                        Case{40, true, true, false, true}, Case{30, true, false, false, true},
                        Case{20, true, false, false, false}, Case{8, false, false, false, false}}) {
    const std::string line = MeterStatus(half, c.width);
    SCOPED_TRACE(std::to_string(c.width) + ": " + line);
    EXPECT_LE(DisplayWidth(line), c.width - 1);
    EXPECT_NE(line.find("50%"), std::string::npos);
    EXPECT_EQ(line.find('[') != std::string::npos, c.bar);
    EXPECT_EQ(line.find("50.0 MiB ") != std::string::npos, c.bytes);
    EXPECT_EQ(line.find("MiB/s") != std::string::npos, c.rate);
    EXPECT_EQ(line.find("ETA 0:02") != std::string::npos, c.left);
  }
}

// Powers of 1024 with one decimal from 1024 B up: 5.25 MiB prints "5.2", not "5.3". Durations
// round to the nearest second (59.6 gives "1:00") and add an hour field only past 59:59; 3723 s is
// 1 h 2 min 3 s.
TEST(MeterText, ByteCountsAndDurations) {
  const std::pair<double, const char*> counts[] = {{0, "0 B"},
                                                   {1023, "1023 B"},
                                                   {1024, "1.0 KiB"},
                                                   {1536, "1.5 KiB"},
                                                   {5.25 * (1 << 20), "5.2 MiB"},
                                                   {1.5 * (1 << 30), "1.5 GiB"},
                                                   {3.0 * (1ull << 40), "3.0 TiB"}};
  for (const auto& [bytes, text] : counts) EXPECT_EQ(ByteCountText(bytes), text) << bytes;
  const std::pair<double, const char*> durations[] = {
      {0, "0:00"}, {7.4, "0:07"}, {59.6, "1:00"}, {754, "12:34"}, {3723, "1:02:03"}};
  for (const auto& [seconds, text] : durations) EXPECT_EQ(DurationText(seconds), text) << seconds;
}

}  // namespace
}  // namespace quorvane::test

// The built program with standard input as the original and standard output as the crypt.
#include "CliFixture.h"

namespace quorvane::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CliStreams : public CliTest {
 protected:
  // std::nullopt keeps the defaults: stdin from /dev/null, and stdout into the pipe, whose
  // contents CliResult::out then holds.
  CliResult WithStreams(std::vector<std::string> args, std::optional<std::string> in,
                        std::optional<std::string> out) const {
    CliInvocation invocation = Invocation(std::move(args));
    invocation.stdinFile = std::move(in);
    invocation.stdoutFile = std::move(out);
    return RunCliBinary(invocation);
  }
};

// Standard input becomes a stream crypt, which records no name: it decrypts only under a name
// given with -o, or to standard output.
TEST_F(CliStreams, StandardInputMakesAStreamCryptThatNeedsANameBack) {
  // 3 * 65536 + 17 = 196625 bytes, a size that is not a multiple of 65536.
  const std::string data = SampleBytes(3 * 65536 + 17);
  WriteFileBytes(Path("data"), data);
  const std::string pw = PasswordFile("kestrel-quiet-harbour-41\n");
  // "-" as the input names stdin, fed here from the data file; since stdin has no name, -o must
  // name the crypt.
  const CliResult sealed =
      WithStreams({"encrypt", "-q", "-m", "Strong", "--password-file", pw, "-o", "s.crp", "-"},
                  Path("data"), std::nullopt);
  ASSERT_EQ(sealed.status, 0) << sealed.err;
  EXPECT_EQ(sealed.err, "");
  const std::string crypt = ReadFileBytes(Path("s.crp"));
  // The leading bytes and byte 18 are compared with fixed values, and byte 18 tells the stream
  // form apart.
  EXPECT_EQ(crypt.substr(0, 4), std::string("AX1\x05"));
  EXPECT_EQ(crypt[18], '\x02') << "the stream form";

  // The JSON report gives the contents as stream and the full original size, 196625.
  const CliResult stats = Cli({"stats", "--json", "s.crp"});
  EXPECT_THAT(stats.out, HasSubstr("\"contents\": \"stream\""));
  EXPECT_THAT(stats.out, HasSubstr("\"original_size\": " + std::to_string(data.size())));

  // Without -o there is no name to decrypt to, so the run fails with status 1 and leaves only the
  // message about s.crp.
  const CliResult unnamed = Cli({"decrypt", "--password-file", pw, "s.crp"});
  EXPECT_EQ(unnamed.status, 1);
  EXPECT_THAT(unnamed.MessagesAbout("s.crp"),
              ElementsAre("this crypt holds bytes that came through standard input and records "
                          "no name for them: give the file to decrypt them to with -o TARGET (-o "
                          "- writes them to standard output)"));

  // "-o -" sends the decrypted bytes to stdout, which here is the file out. The crypt is left in
  // place, since the next run decrypts it again.
  const CliResult out = WithStreams({"decrypt", "-q", "-o", "-", "--password-file", pw, "s.crp"},
                                    std::nullopt, Path("out"));
  EXPECT_EQ(out.status, 0) << out.err;
  EXPECT_TRUE(ReadFileBytes(Path("out")) == data);
  // This run names the target, and afterwards s.crp is gone.
  const CliResult named = Cli({"decrypt", "-q", "-o", "back", "--password-file", pw, "s.crp"});
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_TRUE(ReadFileBytes(Path("back")) == data);
  EXPECT_FALSE(FileExists(Path("s.crp"))) << "deleted after decryption, as the option says";

  // An empty standard input makes a crypt of nothing, which gives nothing back.
  WriteFileBytes(Path("empty"), "");
  // The method name is taken in lower case too.
  ASSERT_EQ(
      WithStreams({"encrypt", "-q", "-m", "strong", "--password-file", pw, "-o", "e.crp", "-"},
                  Path("empty"), std::nullopt)
          .status,
      0);
  // A crypt of empty input is still 4716 bytes long.
  EXPECT_EQ(ReadFileBytes(Path("e.crp")).size(), 4716u);
  EXPECT_EQ(Cli({"decrypt", "-q", "-o", "e.out", "--password-file", pw, "e.crp"}).status, 0);
  EXPECT_EQ(ReadFileBytes(Path("e.out")), "");
}

// A crypt written to standard output is the same crypt as one written to a file; nothing is
// said on stdout besides it, and it decrypts as usual.
TEST_F(CliStreams, TheCryptGoesToStandardOutput) {
  const std::string data = SampleBytes(70000);
  WriteFileBytes(Path("a.txt"), data);
  const std::string pw = PasswordFile("kestrel-quiet-harbour-41\n");
  const struct {
    const char* method;
    std::vector<std::string> messages;
  } cases[] = {
      {"Strong", {"Encryption Process Completed."}},
      {"Secure",
       {"Secure does not protect the file: anyone who knows the format can read it (use -m "
        "Strong).",
        "Encryption Process Completed."}},
  };
  // No -q here, so MessagesAbout holding only the listed lines shows that no statistics are
  // printed; Secure adds its warning first.
  for (const auto& [method, messages] : cases) {
    SCOPED_TRACE(method);
    const CliResult sealed =
        WithStreams({"encrypt", "-m", method, "--password-file", pw, "-o", "-", "a.txt"},
                    std::nullopt, Path("piped.crp"));
    ASSERT_EQ(sealed.status, 0) << sealed.err;
    EXPECT_EQ(sealed.MessagesAbout("a.txt"), messages) << "no statistics";
    // Neither a file named "-" nor the default a.crp appears: the crypt went only to stdout.
    EXPECT_FALSE(FileExists(Path("-")));
    EXPECT_FALSE(FileExists(Path("a.crp")));
    const CliResult back =
        Cli({"decrypt", "-q", "--keep", "-o", "back", "--password-file", pw, "piped.crp"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_TRUE(ReadFileBytes(Path("back")) == data);
    // back is removed so that the next method's check reads its own output.
    std::remove(Path("back").c_str());
  }
}

TEST_F(CliStreams, RefusesWhatAStreamCannotDo) {
  WriteFileBytes(Path("a.txt"), "text");
  const std::string pw = PasswordFile("secret\n");
  const struct {
    std::vector<std::string> args;
    const char* error;
  } usage[] = {
      {{"encrypt", "-m", "Strong", "-"},
       "quorvane-cli: error: standard input has no name to make the crypt's name from: give -o "
       "CRYPT"},
      {{"encrypt", "-m", "Strong", "--wipe", "-o", "-", "a.txt"},
       "quorvane-cli: error: --wipe: a crypt written to standard output cannot be read back"},
      {{"encrypt", "-m", "Strong", "--hidden", "-o", "-", "a.txt"},
       "quorvane-cli: error: --hidden: standard output is no file to mark"},
      {{"encrypt", "-m", "Strong", "--wipe", "-o", "x.crp", "-"},
       "quorvane-cli: error: --wipe: standard input is no file to wipe"},
  };
  // Each case is a usage error with status 2, and the first stderr line must be exactly the
  // expected error.
  for (const auto& c : usage) {
    const CliResult result = Cli(c.args);
    EXPECT_EQ(result.status, 2) << c.error;
    EXPECT_EQ(result.ErrLines().front(), c.error);
  }
  // Only Strong holds standard input; no crypt is made.
  const CliResult classic =
      WithStreams({"encrypt", "-m", "Secure", "--password-file", pw, "-o", "x.crp", "-"},
                  Path("a.txt"), std::nullopt);
  EXPECT_EQ(classic.status, 1);
  EXPECT_THAT(classic.MessagesAbout("-"),
              ElementsAre("Only the Strong method holds standard input: choose Strong to "
                          "encrypt it."));
  EXPECT_FALSE(FileExists(Path("x.crp")));

  // A stream crypt is already Strong.
  ASSERT_EQ(
      WithStreams({"encrypt", "-q", "-m", "Strong", "--password-file", pw, "-o", "s.crp", "-"},
                  Path("a.txt"), std::nullopt)
          .status,
      0);
  // The refused upgrade must leave s.crp exactly as it was.
  const std::string before = ReadFileBytes(Path("s.crp"));
  const CliResult upgrade = Cli({"upgrade", "--password-file", pw, "s.crp"});
  EXPECT_EQ(upgrade.status, 1);
  EXPECT_THAT(upgrade.MessagesAbout("s.crp"), ElementsAre("This crypt is already Strong."));
  EXPECT_EQ(ReadFileBytes(Path("s.crp")), before);
}

}  // namespace
}  // namespace quorvane::test

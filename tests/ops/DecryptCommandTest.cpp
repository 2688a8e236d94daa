/*
 * Runs the decrypt command through a scripted desktop and holds each run to the exact record of
 * dialogs, meter lines and messages, the restored bytes and whether the crypt remains. The cases
 * cover the default run, every method at sizes around the 16384-byte block, a crypt passed
 * directly, the new-name option, crypts of the wrong length, each way a run ends early, damaged
 * headers and a hand-built header with method byte 0. Answers are queued on the desktop before the
 * run and consumed in the order the command asks for them. Most cases start from a crypt built by
 * MakeCrypt or OnFileEncrypt, with the original then removed, so a restored file can be told apart
 * from the original.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/CryptHeader.h"
#include "format/PasswordSignature.h"
#include "support/CryptBytes.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

// This warning ends both the wrong-length runs and a cancelled meter, since either leaves output
// that does not match the header's length.
const char kLengthWarning[] =
    "message exclamation: WARNING: Decrypted file length does not match the length of the "
    "original file stored in the encrypted header. The decrypted file may have errors.";

using DecryptOperation = OpsTest;

// With default options the header's name is written back and the crypt is removed. The record
// lists every dialog in order, from the names dialog to the final message.
TEST_F(DecryptOperation, DefaultRunRestoresTheHeaderNameAndRemovesTheCrypt) {
  const std::string original = Path("report.doc");
  const std::string crypt = Path("report.crp");
  const std::string content = SampleBytes(50000);
  WriteFileBytes(original, content);
  MakeCrypt(original, crypt, "Tiger7");
  std::filesystem::remove(original);
  m_desktop.AnswerDecryptNames(FileNames{crypt, "(Name Restored From Encryption Header)"});
  m_desktop.AnswerDecryptPassword("Tiger7");

  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, ""), Outcome::Completed);

  EXPECT_EQ(m_desktop.Record(),
            (Lines{"decrypt names", "decrypt password",
                   MeterLine("Decrypting File:", crypt, original, "Using Secure Decryption Method"),
                   "meter closed", "message information: Decryption Process Completed."}));
  EXPECT_EQ(ReadFileBytes(original), content);
  EXPECT_FALSE(FileExists(crypt));
}

// Each method, and the method byte 0 that an unknown method name gave in the Windows program
// (a Quick body; this program no longer writes it), at lengths around the block size.
TEST_F(DecryptOperation, EveryMethodRoundTrips) {
  for (const char* method : {"Quick", "Secure", "Maximum", "method byte 0"}) {
    // The sizes are 0, 1, exactly one block, one byte past it, and three blocks plus 77 bytes.
    for (std::size_t size : {0u, 1u, 16384u, 16385u, 3u * 16384u + 77u}) {
      SCOPED_TRACE(std::string(method) + " " + std::to_string(size));
      const std::string original = Path("plain");
      const std::string content = SampleBytes(size);
      if (std::string(method) == "method byte 0") {
        // CryptFileBytes builds this crypt directly with method byte 0.
        WriteFileBytes(Path("plain.crp"), CryptFileBytes(original, "secret", content, 0));
      } else {
        WriteFileBytes(original, content);
        MakeCrypt(original, Path("plain.crp"), "secret", method);
      }
      std::filesystem::remove(original);
      ScriptedDesktop quiet;
      // An empty target name means the name in the header is used.
      quiet.AnswerDecryptNames(FileNames{Path("plain.crp"), ""});
      quiet.AnswerDecryptPassword("secret");
      EXPECT_EQ(OnFileDecrypt(m_app, quiet, ""), Outcome::Completed);
      EXPECT_EQ(ReadFileBytes(original), content);
      EXPECT_FALSE(FileExists(Path("plain.crp")));
    }
  }
}

// A crypt passed as an argument skips the names dialog, so the password prompt comes first in the
// record.
TEST_F(DecryptOperation, DroppedCryptGoesStraightToThePassword) {
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "dropped");
  MakeCrypt(original, Path("a.crp"), "pw", "Quick");
  std::filesystem::remove(original);
  m_desktop.AnswerDecryptPassword("pw");

  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, Path("a.crp")), Outcome::Completed);

  EXPECT_EQ(m_desktop.Record().front(), "decrypt password");
  EXPECT_EQ(ReadFileBytes(original), "dropped");
}

TEST_F(DecryptOperation, NewNameIsUsedWhenAllowedAndTheHeaderNameWhenLeftEmpty) {
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "first");
  MakeCrypt(original, Path("a.crp"), "pw");
  m_app.options.AllowNewDecryptionName = 5;  // any non-zero value counts as set
  m_app.options.DeleteCryptAfterDecryption = 0;
  // Two runs' answers are queued up front: the first run takes the names to elsewhere.txt and the
  // first password, the second run takes the empty name and the second password.
  m_desktop.AnswerDecryptNames(FileNames{Path("a.crp"), Path("elsewhere.txt")});
  m_desktop.AnswerDecryptPassword("pw");
  m_desktop.AnswerDecryptNames(FileNames{Path("a.crp"), ""});
  m_desktop.AnswerDecryptPassword("pw");
  // The original is changed after encryption, so it shows whether a run wrote over it.
  WriteFileBytes(original, "changed since");

  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, Path("a.crp")), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(Path("elsewhere.txt")), "first");
  EXPECT_EQ(ReadFileBytes(original), "changed since");
  // With the option set, the names dialog still opens for a crypt passed as an argument, with the
  // crypt locked and a new name allowed.
  EXPECT_EQ(m_desktop.Record().front(), "decrypt names locked=" + Path("a.crp") + " new-name");

  // The second run writes the header name, which now exists, so it needs a yes to replace. The
  // crypt stays because deletion is off.
  m_desktop.AnswerReplace(true);
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, Path("a.crp")), Outcome::Completed);
  EXPECT_EQ(ReadFileBytes(original), "first");
  EXPECT_TRUE(FileExists(Path("a.crp")));
}

// A crypt cut short (a crash, a partial copy) or grown gives back what it holds, with the
// warning; the crypt, the only copy of the rest, is kept whatever the options say, and the run
// does not count as completed.
TEST_F(DecryptOperation, CryptOfTheWrongLengthKeepsItsPartAndTheCrypt) {
  const std::string original = Path("a.txt");
  const std::string crypt = Path("a.crp");
  const std::string content = SampleBytes(30000);
  for (const int change : {-100, +7}) {
    SCOPED_TRACE(change);
    WriteFileBytes(original, content);
    std::filesystem::remove(crypt);
    MakeCrypt(original, crypt, "pw");
    std::filesystem::remove(original);
    // resize_file truncates by 100 bytes or extends by 7 zero bytes.
    std::filesystem::resize_file(
        crypt,
        static_cast<std::uintmax_t>(static_cast<long>(std::filesystem::file_size(crypt)) + change));
    const std::string cryptBytes = ReadFileBytes(crypt);
    m_app.options.DeleteCryptAfterDecryption = 1;
    // Handing the crypt over through m_strPendingFile skips the names dialog, so the record starts
    // at the password prompt.
    m_app.m_strPendingFile = crypt;
    m_desktop.ClearRecord();
    m_desktop.AnswerDecryptPassword("pw");

    EXPECT_EQ(RunCommand(OnFileDecrypt, m_app, m_desktop), Outcome::Failed);

    EXPECT_EQ(
        m_desktop.Record(),
        (Lines{"decrypt password",
               MeterLine("Decrypting File:", crypt, original, "Using Secure Decryption Method"),
               "meter closed", kLengthWarning}));
    const std::string restored = ReadFileBytes(original);
    // The restored length follows the crypt's change, 29900 or 30007 bytes, so everything the body
    // holds is written out, the extra bytes included.
    ASSERT_EQ(restored.size(),
              static_cast<std::size_t>(static_cast<long>(content.size()) + change));
    // The first 20000 bytes must still match the original in both rounds.
    EXPECT_TRUE(restored.substr(0, 20000) == content.substr(0, 20000));
    EXPECT_TRUE(ReadFileBytes(crypt) == cryptBytes) << "the crypt was not kept";
  }
}

// Every way a decryption ends early: its messages, the crypt unchanged and no target left.
TEST(DecryptRefusals, EndWithTheirMessageLeavingTheCryptAndNoTarget) {
  // The defaults describe a sound Secure crypt and the right password; each case overrides only
  // the fields it needs.
  struct Case {
    const char* name;
    bool namesCancelled = false;
    const char* cryptName = "a.crp";
    const char* method = "Secure";
    std::optional<std::string> password = std::string("right");
    int allowNewName = 0;
    // With allowNewName: the target relative to the folder; "=crypt" names the crypt itself
    // and "=link" a hard link to it.
    const char* target = "";
    std::optional<int> cancelMeterAt = std::nullopt;
    Lines afterNames;  // what follows the names dialog; "{meter}" is the meter's Begin line
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {.name = "names cancelled",
       .namesCancelled = true,
       .afterNames = {},
       .outcome = Outcome::Cancelled},
      {.name = "password cancelled",
       .password = std::nullopt,
       .afterNames = {"decrypt password", "message information: Decryption Operation Cancelled."},
       .outcome = Outcome::Cancelled},
      {.name = "crypt missing",
       .cryptName = "missing.crp",
       .afterNames = {"decrypt password", "message stop: Unable to open file for decryption."},
       .outcome = Outcome::Failed},
      {.name = "wrong password",
       .password = std::string("wrong"),
       .afterNames = {"decrypt password",
                      "message exclamation: The password you gave for this file is "
                      "incorrect."},
       .outcome = Outcome::Refused},
      {.name = "empty password",
       .password = std::string(""),
       .afterNames = {"decrypt password",
                      "message exclamation: The password you gave for this file is "
                      "incorrect."},
       .outcome = Outcome::Refused},
      {.name = "Trashed crypt, whatever the password",
       .method = "Trashed (See Help)",
       .password = std::string("anything"),
       .afterNames = {"decrypt password",
                      "message exclamation: This file was encrypted using the 'Trashed' "
                      "method and cannot be decrypted."},
       .outcome = Outcome::Refused},
      {.name = "target folder missing",
       .allowNewName = 1,
       .target = "no-such-folder/a.txt",
       .afterNames = {"decrypt password", "message stop: Unable to create unencrypted file."},
       .outcome = Outcome::Failed},
      {.name = "target is the crypt",
       .allowNewName = 1,
       .target = "=crypt",
       .afterNames = {"decrypt password", "message stop: Unable to create unencrypted file."},
       .outcome = Outcome::Failed},
      {.name = "target is a hard link to the crypt",
       .allowNewName = 1,
       .target = "=link",
       .afterNames = {"decrypt password", "message stop: Unable to create unencrypted file."},
       .outcome = Outcome::Failed},
      {.name = "meter cancelled",
       .cancelMeterAt = 1,
       .afterNames = {"decrypt password", "{meter}", "meter closed",
                      "message stop: Cancelling Decryption.", kLengthWarning},
       .outcome = Outcome::Cancelled},
  };
  // Each case gets its own folder and a freshly encrypted 3 × 16384-byte crypt.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string original = dir / "a.txt";
    const std::string crypt = dir / "a.crp";
    {
      WriteFileBytes(original, SampleBytes(3 * 16384));
      AppState maker;
      maker.options.EncryptionMethod = c.method;
      ScriptedDesktop quiet;
      quiet.AnswerEncryptNames(FileNames{original, crypt});
      quiet.AnswerEncryptPassword("right");
      // A Trashed encryption asks for a confirmation, answered yes here.
      if (std::string(c.method).find("Trash") != std::string::npos) quiet.AnswerConfirm(true);
      maker.options.AlwaysShowStats = 0;
      ASSERT_EQ(OnFileEncrypt(maker, quiet, ""), Outcome::Completed);
      std::filesystem::remove(original);
    }
    const std::string cryptBytes = ReadFileBytes(crypt);
    std::string target;
    if (std::string(c.target) == "=crypt") {
      target = crypt;
    } else if (std::string(c.target) == "=link") {
      target = dir / "link.crp";
      // The hard link is a different path to the same file, so comparing paths alone cannot catch
      // it.
      ASSERT_EQ(link(crypt.c_str(), target.c_str()), 0);
    } else if (*c.target) {
      target = dir / c.target;
    }
    AppState app;
    app.options.AllowNewDecryptionName = c.allowNewName;
    {
      ScriptedDesktop desktop;
      if (c.namesCancelled) {
        desktop.AnswerDecryptNames(std::nullopt);
      } else {
        desktop.AnswerDecryptNames(FileNames{dir / c.cryptName, target});
        desktop.AnswerDecryptPassword(c.password);
      }
      if (c.cancelMeterAt) desktop.CancelMeterAtPercent(*c.cancelMeterAt);

      EXPECT_EQ(RunCommand(OnFileDecrypt, app, desktop), c.outcome);

      // The names line carries " new-name" only when the option is set.
      Lines expected{c.allowNewName ? "decrypt names new-name" : "decrypt names"};
      for (const std::string& line : c.afterNames) {
        expected.push_back(line != "{meter}" ? line
                                             : MeterLine("Decrypting File:", crypt, original,
                                                         "Using Secure Decryption Method"));
      }
      EXPECT_EQ(desktop.Record(), expected);
    }
    EXPECT_EQ(ReadFileBytes(crypt), cryptBytes);
    EXPECT_FALSE(FileExists(original));
    // The check that no target is left is skipped for "=crypt" and "=link", which name files that
    // exist by design.
    if (!target.empty() && target != crypt && std::string(c.target) != "=link") {
      EXPECT_FALSE(FileExists(target));
    }
    // The pending file is empty after every case, whatever the outcome.
    EXPECT_TRUE(app.m_strPendingFile.empty());
  }
}

// Headers that cannot be decrypted, each with the signature of the right password in place, so
// only the header check can refuse them.
TEST(DecryptDamagedHeader, IsRefusedAsNotACryptWithTheCryptUntouched) {
  struct Case {
    const char* name;
    void (*damage)(std::string& crypt);
  };
  // Header fields of the sound crypt below: size at 12..15, name offset at 16.
  const std::vector<Case> cases = {
      {"header size below 18", [](std::string& c) { c.replace(12, 4, "0011"); }},
      {"header size negative", [](std::string& c) { c.replace(12, 4, "-020"); }},
      {"header size past the end of the file", [](std::string& c) { c.replace(12, 4, "ffff"); }},
      {"name offset 17", [](std::string& c) { c[16] = 17; }},
      {"name offset past the header", [](std::string& c) { c[16] = 100; }},
      {"name offset negative", [](std::string& c) { c[16] = static_cast<char>(0x90); }},
      {"method byte -1", [](std::string& c) { c[3] = static_cast<char>(0xFF); }},
      {"cut inside the header", [](std::string& c) { c.resize(20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string target = dir / "out.txt";
    // The sound crypt is a Quick header for a four-byte body, carrying the signature of "right",
    // followed by those four body bytes.
    std::string bytes =
        *BuildCryptHeader(target, 4, MakePasswordSignature("right"), "Quick") + "\x16\x26\x36\x46";
    c.damage(bytes);
    const std::string crypt = dir / "a.crp";
    WriteFileBytes(crypt, bytes);
    AppState app;
    {
      ScriptedDesktop desktop;
      desktop.AnswerDecryptNames(FileNames{crypt, ""});
      desktop.AnswerDecryptPassword("right");
      // Each damaged header is refused as not being a crypt; the password is never judged right or
      // wrong.
      EXPECT_EQ(RunCommand(OnFileDecrypt, app, desktop), Outcome::Refused);
      EXPECT_EQ(desktop.Record(),
                (Lines{"decrypt names", "decrypt password",
                       "message exclamation: The file you selected is not a Quorvane encrypted "
                       "file."}));
    }
    EXPECT_EQ(ReadFileBytes(crypt), bytes);
    EXPECT_FALSE(FileExists(target));
    // The crypt must be closed again, even though only the header was read.
    EXPECT_TRUE(NotHeldOpen(crypt));
  }
}

TEST_F(DecryptOperation, SoundHandMadeHeaderWithMethodZeroDecryptsWithQuick) {
  const std::string target = Path("out.txt");
  const std::string crypt = Path("a.crp");
  WriteFileBytes(crypt,
                 *BuildCryptHeader(target, 3, MakePasswordSignature("right"), "") + "\x16\x26\x36");
  m_desktop.AnswerDecryptPassword("right");

  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, crypt), Outcome::Completed);

  // Entry 0 of the record is the password prompt, so entry 1 is the meter, which must name the
  // Quick method.
  EXPECT_EQ(m_desktop.Record().at(1),
            MeterLine("Decrypting File:", crypt, target, "Using Quick Decryption Method"));
  EXPECT_EQ(ReadFileBytes(target), "abc");
}

}  // namespace
}  // namespace quorvane::test

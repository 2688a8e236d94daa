/*
 * Checks the conversions between UTF-8 and Windows-1252, the password byte forms built on them,
 * and how a name stored in a crypt header becomes a path to restore to and a string safe to show.
 * SecretBuffer results go through Text and Texts so they compare as plain strings. The
 * RestoredName table pairs a header name with a crypt path and expects either nothing, or a name
 * in the crypt's folder. In these cases only names starting with / also keep a recorded path.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "format/PasswordBytes.h"
#include "format/RestoredName.h"
#include "format/Windows1252.h"

namespace quorvane {
namespace {

// Copies the secret out only for comparison, and keeps nullopt so a refusal shows in the
// assertion.
std::optional<std::string> Text(const std::optional<SecretBuffer>& secret) {
  if (!secret) return std::nullopt;
  return std::string(secret->view());
}

std::vector<std::string> Texts(const std::vector<SecretBuffer>& secrets) {
  std::vector<std::string> texts;
  for (const SecretBuffer& secret : secrets) texts.emplace_back(secret.view());
  return texts;
}

TEST(Windows1252, ConvertsBothWays) {
  // "Éü€" in UTF-8 and in Windows-1252.
  const std::string utf8 = "\xC3\x89\xC3\xBC\xE2\x82\xAC";
  const std::string windows = "\xC9\xFC\x80";
  EXPECT_EQ(Text(Utf8ToWindows1252(utf8)), windows);
  EXPECT_EQ(Windows1252ToUtf8(windows), utf8);
  EXPECT_EQ(Text(Utf8ToWindows1252("plain ASCII")), "plain ASCII");
}

// A character the code page lacks, and input that is not UTF-8, both give nullopt instead of a
// lossy result.
TEST(Windows1252, RefusesWhatThePageCannotHold) {
  EXPECT_EQ(Text(Utf8ToWindows1252("\xE6\x97\xA5\xE6\x9C\xAC")), std::nullopt);  // 日本
  EXPECT_EQ(Text(Utf8ToWindows1252("\xC9")), std::nullopt);                      // not UTF-8
}

TEST(Windows1252, UndefinedBytesBecomeControlCharacters) {
  // Bytes the code page leaves undefined become the C1 code points of the same value, U+0081 and
  // U+009D.
  EXPECT_EQ(Windows1252ToUtf8("\x81\x9D"), "\xC2\x81\xC2\x9D");
}

// Validity is strict: overlong forms, surrogates, code points past U+10FFFF and a sequence cut
// short are all refused. The empty string is valid.
TEST(Windows1252, Utf8Validation) {
  struct Case {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"abc", true},
      {"\xC3\xA9", true},           // é
      {"\xF0\x9F\x94\x91", true},   // a four-byte character
      {"\xC9.DOC", false},          // Windows-1252 É
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\xE2\x82", false},          // cut short
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
  }
}

// A valid UTF-8 name is kept byte for byte. Any other name is read as Windows-1252 and converted,
// so 0xC9 becomes C3 89.
TEST(Windows1252, DisplayNameConvertsOnlyWhatIsNotUtf8) {
  EXPECT_EQ(DisplayName("C:\\DATA\\RAPPORT\xC9.DOC"), "C:\\DATA\\RAPPORT\xC3\x89.DOC");
  EXPECT_EQ(DisplayName("/home/a/r\xC3\xA9sum\xC3\xA9.txt"), "/home/a/r\xC3\xA9sum\xC3\xA9.txt");
}

TEST(PasswordBytes, Windows1252FormWhereThereIsOne) {
  // Encryption uses the Windows-1252 bytes when every character fits, keeps UTF-8 when one does
  // not, and passes input that is not UTF-8 through untouched.
  EXPECT_EQ(EncryptionPasswordBytes("gr\xC3\xBC\xC3\x9F").view(), "gr\xFC\xDF");  // grüß
  EXPECT_EQ(EncryptionPasswordBytes("\xE2\x82\xAC").view(), "\x80");              // €
  EXPECT_EQ(EncryptionPasswordBytes("\xE6\x97\xA5\xE6\x9C\xAC").view(),  // 日本 stays UTF-8
            "\xE6\x97\xA5\xE6\x9C\xAC");
  EXPECT_EQ(EncryptionPasswordBytes("\xFC").view(), "\xFC");  // not UTF-8: bytes as given
}

TEST(PasswordBytes, DecryptionTriesBothFormsOnce) {
  // The Windows-1252 form comes first, then the UTF-8 form. When both are the same bytes, as for
  // ASCII, the empty password or text the page cannot hold, only one candidate is returned.
  EXPECT_EQ(Texts(DecryptionPasswordCandidates("caf\xC3\xA9")),
            (std::vector<std::string>{"caf\xE9", "caf\xC3\xA9"}));
  EXPECT_EQ(Texts(DecryptionPasswordCandidates("abc")), (std::vector<std::string>{"abc"}));
  EXPECT_EQ(Texts(DecryptionPasswordCandidates("\xE6\x97\xA5")),
            (std::vector<std::string>{"\xE6\x97\xA5"}));
  EXPECT_EQ(Texts(DecryptionPasswordCandidates("")), (std::vector<std::string>{""}));
}

TEST(PasswordBytes, CountsCharactersAsTyped) {
  // Valid UTF-8 counts code points, so ü€ is two. Bytes that are not UTF-8 count one each.
  EXPECT_EQ(PasswordCharacterCount("abc"), 3u);
  EXPECT_EQ(PasswordCharacterCount("\xC3\xBC\xE2\x82\xAC"), 2u);
  EXPECT_EQ(PasswordCharacterCount("\xFC\xFC"), 2u);
}

// An empty name, a trailing separator, a last part of . or .., or an embedded 0 byte gives
// nullopt. Otherwise the last part goes beside the crypt: a crypt with no folder gives a bare
// name, and one in / gives /NAME. Relative names drop their folders, so ../../.bashrc stays in the
// crypt's folder. Drive and UNC names split at the backslash, while /odd\name keeps it.
TEST(RestoredName, TableOfHeaderNames) {
  struct Case {
    std::string header;
    std::string crypt;
    std::optional<std::string> inFolder;  // nullopt: the name names no file
    std::optional<std::string> recorded;
  } cases[] = {
      {"/home/u/report.txt", "/tmp/c/r.crp", "/tmp/c/report.txt", "/home/u/report.txt"},
      {"/odd\\name", "/tmp/c/r.crp", "/tmp/c/odd\\name", "/odd\\name"},
      {"/home/u/r\xE9sum\xE9", "/tmp/c/r.crp", "/tmp/c/r\xE9sum\xE9", "/home/u/r\xE9sum\xE9"},
      {"/home/u/a\nb\x1B[2J", "/tmp/c/r.crp", "/tmp/c/a\nb\x1B[2J", "/home/u/a\nb\x1B[2J"},
      {"C:\\DATA\\REPORT.DOC", "/tmp/c/r.crp", "/tmp/c/REPORT.DOC", std::nullopt},
      {"C:REPORT.DOC", "/tmp/c/r.crp", "/tmp/c/C:REPORT.DOC", std::nullopt},
      {"\\\\server\\share\\dir\\A.TXT", "/tmp/c/r.crp", "/tmp/c/A.TXT", std::nullopt},
      {"notes.txt", "/tmp/c/r.crp", "/tmp/c/notes.txt", std::nullopt},
      {"sub/notes.txt", "/tmp/c/r.crp", "/tmp/c/notes.txt", std::nullopt},
      {"../../.bashrc", "/tmp/c/r.crp", "/tmp/c/.bashrc", std::nullopt},
      {"C:\\DATA\\RAPPORT\xC9.DOC", "/tmp/c/r.crp", "/tmp/c/RAPPORT\xC3\x89.DOC", std::nullopt},
      {"C:\\DATA\\REPORT.DOC", "r.crp", "REPORT.DOC", std::nullopt},
      {"C:\\DATA\\REPORT.DOC", "/r.crp", "/REPORT.DOC", std::nullopt},
      {"", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {"C:\\DATA\\", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {"C:\\DATA\\..", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {".", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {"/home/u/", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {"/home/u/..", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {"/home/u/.", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {"/", "/tmp/c/r.crp", std::nullopt, std::nullopt},
      {std::string("/tmp/a\0b", 8), "/tmp/c/r.crp", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    // Presence is asserted before any dereference; a case expecting nothing stops there.
    const std::optional<RestoredNames> names = RestoredTargetNames(c.header, c.crypt);
    ASSERT_EQ(names.has_value(), c.inFolder.has_value()) << c.header;
    if (!names) continue;
    EXPECT_EQ(names->inCryptFolder, *c.inFolder) << c.header;
    EXPECT_EQ(names->recorded, c.recorded) << c.header;
  }
}

TEST(RestoredName, FolderOfAPath) {
  // The folder of a root-level file is / itself, and a bare name's folder is . rather than an
  // empty string.
  EXPECT_EQ(FolderOf("/home/u/a.txt"), "/home/u");
  EXPECT_EQ(FolderOf("/a.txt"), "/");
  EXPECT_EQ(FolderOf("a.txt"), ".");
}

// A crafted name can neither break the question's line nor pose as another path.
TEST(RestoredName, VisibleNameEscapesControlsAndBackslashes) {
  EXPECT_EQ(VisibleName("/home/u/report.txt"), "/home/u/report.txt");
  // Newline, ESC and DEL become \x with two uppercase hex digits, so the crafted text stays on one
  // line and sends no terminal sequence.
  EXPECT_EQ(VisibleName("/tmp/a\nRestore it there? /etc/x"), "/tmp/a\\x0ARestore it there? /etc/x");
  EXPECT_EQ(VisibleName("/tmp/\x1B[2Jx\x7F"), "/tmp/\\x1B[2Jx\\x7F");
  // The C1 control, arriving as two UTF-8 bytes, is escaped by its code point 9B, not by its
  // bytes.
  EXPECT_EQ(VisibleName("/tmp/\xC2\x9B"
                        "31m"),
            "/tmp/\\x9B31m");  // C1 CSI in UTF-8
  // A literal backslash is doubled, so a name that already spells \x0A cannot pass for an escaped
  // newline.
  EXPECT_EQ(VisibleName("/tmp/a\\x0A"), "/tmp/a\\\\x0A");
  EXPECT_EQ(VisibleName("/tmp/r\xC3\xA9sum\xC3\xA9"), "/tmp/r\xC3\xA9sum\xC3\xA9");
}

}  // namespace
}  // namespace quorvane

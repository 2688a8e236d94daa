/*
 * Tests the password checks. For a matching pair, emptiness is checked before equality. Classic
 * passwords are limited in characters and by the signature their bytes make. Strong passphrases
 * are limited in UTF-8 bytes. The last test runs the Encrypt command with a password the signature
 * cannot hold, which is refused before any file is made. TypedPasswordRefusal is checked against
 * NewPasswordRefusal for each kind.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "OpsFixture.h"
#include "ops/PasswordCheck.h"

namespace quorvane::test {
namespace {

// The count refusal for classic crypts.
const std::string kTooMany = "Please enter no more than 32 characters.";
// The refusal for a password whose signature a classic header cannot hold.
const std::string kUnfit =
    "This password cannot be recorded in a crypt: its characters take too many bytes. Use fewer "
    "characters, or characters of a Western European keyboard.";

// count characters of four bytes each in UTF-8 (U+1F600 on), which have no Windows-1252 form.
std::string FourByteCharacters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // Each character shares these three bytes; the last byte cycles through 0x80 to 0xBF by i %
    // 64, so every character is four bytes. 32 characters make 128 bytes.
    text += "\xF0\x9F\x98";
    text += static_cast<char>(0x80 + i % 64);
  }
  return text;
}

std::string Repeat(const std::string& text, int count) {
  std::string repeated;
  for (int i = 0; i < count; ++i) repeated += text;
  return repeated;
}

// A missing entry is refused before the two are compared, so an empty entry against "secret" gives
// mustType, not noMatch. The comparison does no case folding, trimming or encoding conversion.
TEST(PasswordPairRefusal, BothEntriesPresentAndEqualByteForByte) {
  const std::string mustType = "You Must Type A Password.";
  const std::string noMatch = "Passwords Do Not Match.";
  const struct {
    std::string password, confirm;
    std::optional<std::string> refusal;
  } cases[] = {
      {"secret", "secret", std::nullopt},
      {"", "", mustType},
      {"secret", "", mustType},
      {"", "secret", mustType},
      {"secret", "Secret", noMatch},
      {"secret", "secret ", noMatch},
      {"gr\xC3\xBCn", "gr\xFCn", noMatch},  // the same word, UTF-8 against Windows-1252
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordPairRefusal(c.password, c.confirm), c.refusal)
        << "[" << c.password << "] [" << c.confirm << "]";
  }
}

// Classic crypts count characters, not bytes: 32 three-byte characters (96 bytes) pass. Four-byte
// characters pass the count but can fail the signature check.
TEST(NewPasswordRefusal, ThirtyTwoCharactersWhoseSignatureFitsForAClassicCrypt) {
  const struct {
    const char* what;
    std::string typed;
    std::optional<std::string> refusal;
  } cases[] = {
      {"32 ASCII", std::string(32, 'k'), std::nullopt},
      {"33 ASCII", std::string(33, 'k'), kTooMany},
      {"32 with a Windows-1252 form", Repeat("\xC3\xBC", 32), std::nullopt},  // ü
      {"32 of three bytes", Repeat("\xE6\x97\xA5", 32), std::nullopt},        // 日
      {"20 of four bytes", FourByteCharacters(20), std::nullopt},
      {"32 of four bytes: a signature of more than 110 bytes", FourByteCharacters(32), kUnfit},
      {"33 of four bytes", FourByteCharacters(33), kTooMany},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewPasswordRefusal(c.typed, PasswordKind::Classic), c.refusal) << c.what;
  }
  // TypedPasswordRefusal skips the signature check that refuses 32 four-byte characters for a new
  // password, but keeps the 32-character limit.
  EXPECT_EQ(TypedPasswordRefusal(FourByteCharacters(32), PasswordKind::Classic), std::nullopt);
  EXPECT_EQ(TypedPasswordRefusal(std::string(33, 'k'), PasswordKind::Classic), kTooMany);
}

// A Strong passphrase is counted in bytes of UTF-8, up to 1024, whatever its characters; no
// signature limits it. New and typed passphrases take the same.
TEST(NewPasswordRefusal, UpTo1024BytesForAStrongCrypt) {
  const std::string tooLong =
      "Please enter no more than 1024 bytes (a character outside ASCII takes 2 to 4 of them).";
  const struct {
    const char* what;
    std::string typed;
    std::optional<std::string> refusal;
  } cases[] = {
      {"33 ASCII", std::string(33, 'k'), std::nullopt},
      {"32 of four bytes", FourByteCharacters(32), std::nullopt},
      {"1024 ASCII", std::string(1024, 'k'), std::nullopt},
      {"1025 ASCII", std::string(1025, 'k'), tooLong},
      {"256 of four bytes", FourByteCharacters(256), std::nullopt},
      {"1022 ASCII and one of two bytes: 1024 bytes", std::string(1022, 'k') + "\xC3\xBC",
       std::nullopt},
      {"1023 ASCII and one of two bytes: 1025 bytes", std::string(1023, 'k') + "\xC3\xBC", tooLong},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NewPasswordRefusal(c.typed, PasswordKind::Strong), c.refusal) << c.what;
    EXPECT_EQ(TypedPasswordRefusal(c.typed, PasswordKind::Strong), c.refusal) << c.what;
  }
}

using EncryptPasswordRefusal = OpsTest;

// A desktop that lets such a password through still gets a clear refusal, and no crypt.
TEST_F(EncryptPasswordRefusal, APasswordTheHeaderCannotHoldIsRefusedBeforeAnyFile) {
  // The scripted desktop does not apply NewPasswordRefusal, so the command's own check is what
  // refuses the password here.
  const std::string original = Path("a.txt");
  WriteFileBytes(original, "data");
  m_desktop.AnswerEncryptNames(FileNames{original, Path("a.crp")});
  m_desktop.AnswerEncryptPassword(FourByteCharacters(32));
  EXPECT_EQ(OnFileEncrypt(m_app, m_desktop, ""), Outcome::Refused);
  // The refusal comes right after the password dialog, with no meter, so no file work has begun.
  EXPECT_EQ(m_desktop.Record(), (std::vector<std::string>{"encrypt names", "encrypt password",
                                                          "message exclamation: " + kUnfit}));
  // Neither a crypt nor a partial one is left, and the original is untouched.
  EXPECT_FALSE(FileExists(Path("a.crp")));
  EXPECT_EQ(ReadFileBytes(original), "data");
}

}  // namespace
}  // namespace quorvane::test

// Crypts made by someone else, laid out byte by byte: what a crafted header can and cannot do.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "support/CryptBytes.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

using HostileCrypts = OpsTest;

const std::string kRefused =
    "message exclamation: The password you gave for this file is incorrect.";

// Decrypts the crypt at its pending name with the password; the outcome and what was shown.
Outcome DecryptWith(AppState& app, const std::string& crypt, const std::string& password,
                    Lines* record = nullptr) {
  ScriptedDesktop desk;
  desk.AnswerDecryptPassword(password);
  app.m_strPendingFile = crypt;
  const Outcome outcome = OnFileDecrypt(app, desk);
  if (record != nullptr) *record = desk.Record();
  return outcome;
}

TEST_F(HostileCrypts, PatchingByteSeventeenOpensNothing) {
  const std::string crypt = Path("banana.crp");
  std::string bytes = CryptFileBytes(Path("banana.txt"), "banana", "secret content");
  bytes[17] = '\x16';  // the signature of "a"
  WriteFileBytes(crypt, bytes);
  for (const char* password : {"a", "1", "banana"}) {
    Lines record;
    EXPECT_EQ(DecryptWith(app, crypt, password, &record), Outcome::Refused) << password;
    EXPECT_EQ(record.back(), kRefused);
  }
  EXPECT_EQ(ReadFileBytes(crypt), bytes);
  EXPECT_FALSE(FileExists(Path("banana.txt")));
}

// Random passwords of 2 to 32 characters, in both text forms: each crypt opens with its own
// password and with no password of one byte.
TEST_F(HostileCrypts, NoOneBytePasswordOpensACryptOfALongerOne) {
  std::mt19937 random(7);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz0123456789!#%&";
  for (int round = 0; round < 6; ++round) {
    std::string password(2 + random() % 30, ' ');
    for (char& c : password) c = letters[random() % letters.size()];
    // Half of them with a character that has a Windows-1252 form (the signed bytes differ).
    std::string signedBytes = password;
    if (round % 2 == 1) {
      password += "\xC3\xBC";
      signedBytes += '\xFC';
    }
    const std::string target = Path("plain.txt");
    const std::string crypt = Path("plain.crp");
    const std::string bytes = CryptFileBytes(target, signedBytes, "content");
    WriteFileBytes(crypt, bytes);
    app.options.DeleteCryptAfterDecryption = 0;
    for (int byte = 1; byte < 256; ++byte) {
      ASSERT_EQ(DecryptWith(app, crypt, std::string(1, static_cast<char>(byte))), Outcome::Refused)
          << password << " opened by byte " << byte;
    }
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(DecryptWith(app, crypt, password), Outcome::Completed) << password;
    EXPECT_EQ(ReadFileBytes(target), "content");
    EXPECT_EQ(ReadFileBytes(crypt), bytes);
    std::filesystem::remove(target);
  }
}

}  // namespace
}  // namespace quorvane::test

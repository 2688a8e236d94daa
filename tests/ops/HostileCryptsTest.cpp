// Crypts made by someone else, laid out byte by byte: what a crafted header can and cannot do.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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
  const Outcome outcome = OnFileDecrypt(app, desk, crypt);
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
    EXPECT_EQ(DecryptWith(m_app, crypt, password, &record), Outcome::Refused) << password;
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
    m_app.options.DeleteCryptAfterDecryption = 0;
    for (int byte = 1; byte < 256; ++byte) {
      ASSERT_EQ(DecryptWith(m_app, crypt, std::string(1, static_cast<char>(byte))),
                Outcome::Refused)
          << password << " opened by byte " << byte;
    }
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(DecryptWith(m_app, crypt, password), Outcome::Completed) << password;
    EXPECT_EQ(ReadFileBytes(target), "content");
    EXPECT_EQ(ReadFileBytes(crypt), bytes);
    std::filesystem::remove(target);
  }
}

// A crypt received in one folder ("mail") that records a path in another ("home"). For each
// answer to the question: what was shown, and every file of both folders afterwards.
class RecordedPlace : public OpsTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Path("mail"));
    std::filesystem::create_directory(Path("home"));
    m_app.options.DeleteCryptAfterDecryption = 0;  // the crypt stays, so the folders compare
  }
  std::string Crypt() const { return Path("mail/in.crp"); }
  // Lays the crypt out with this recorded name and decrypts it with one answer queued.
  Outcome Decrypt(const std::string& recorded, std::optional<RestorePlace> answer) {
    WriteFileBytes(Crypt(), CryptFileBytes(recorded, "pw", "restored"));
    ScriptedDesktop desk;
    desk.AnswerDecryptPassword("pw");
    if (answer) desk.AnswerRecordedPlace(*answer);
    const Outcome outcome = OnFileDecrypt(m_app, desk, Crypt());
    record = desk.Record();
    restored = desk.Restored();
    return outcome;
  }
  // Every file under the folder with its contents (links as "-> target").
  std::vector<std::string> Listing(const std::string& folder) const {
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::directory_iterator(Path(folder))) {
      const std::string name = entry.path().filename().string();
      if (entry.is_symlink()) {
        listing.push_back(name + " -> " + std::filesystem::read_symlink(entry.path()).string());
      } else if (name != "in.crp") {
        listing.push_back(name + ": " + ReadFileBytes(entry.path().string()));
      }
    }
    std::sort(listing.begin(), listing.end());
    return listing;
  }
  Lines record;
  Lines restored;
};

const std::string kCompleted = "message information: Decryption Process Completed.";
const std::string kCancelled = "message information: Decryption Operation Cancelled.";
const std::string kCannotCreate = "message stop: Unable to create unencrypted file.";

TEST_F(RecordedPlace, APathElsewhereIsWrittenOnlyWhereTheUserAgreed) {
  const std::string recorded = Path("home/report.txt");
  const struct {
    const char* what;
    RestorePlace answer;
    Outcome outcome;
    Lines mail, home;
  } cases[] = {
      {"Yes: there", RestorePlace::Recorded, Outcome::Completed, {}, {"report.txt: restored"}},
      {"No: the crypt's folder",
       RestorePlace::CryptFolder,
       Outcome::Completed,
       {"report.txt: restored"},
       {}},
      {"Cancel: nowhere", RestorePlace::Cancel, Outcome::Cancelled, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Decrypt(recorded, c.answer), c.outcome);
    ASSERT_GE(record.size(), 3u);
    EXPECT_EQ(record[1], "recorded place: " + recorded);
    EXPECT_EQ(record.back(), c.outcome == Outcome::Completed ? kCompleted : kCancelled);
    EXPECT_EQ(Listing("mail"), c.mail);
    EXPECT_EQ(Listing("home"), c.home);
    EXPECT_TRUE(FileExists(Crypt()));
    std::filesystem::remove(Path("mail/report.txt"));
    std::filesystem::remove(Path("home/report.txt"));
  }
}

// Decrypted where it was made: the recorded folder is the crypt's own, by any name.
TEST_F(RecordedPlace, TheCryptsOwnFolderAsksNothingNew) {
  std::filesystem::create_directory_symlink(Path("mail"), Path("alias"));
  for (const std::string& recorded : {Path("mail/report.txt"), Path("alias/report.txt")}) {
    SCOPED_TRACE(recorded);
    EXPECT_EQ(Decrypt(recorded, std::nullopt), Outcome::Completed);
    EXPECT_EQ(record.front(), "decrypt password");
    EXPECT_EQ(record.back(), kCompleted);
    EXPECT_EQ(Listing("mail"), Lines{"report.txt: restored"});
    EXPECT_EQ(restored, Lines{recorded});
    std::filesystem::remove(Path("mail/report.txt"));
  }
}

TEST_F(RecordedPlace, AnExistingFileElsewhereIsLeftAloneUnlessTheUserAgreed) {
  WriteFileBytes(Path("home/.bashrc"), "mine");
  for (RestorePlace answer : {RestorePlace::CryptFolder, RestorePlace::Cancel}) {
    Decrypt(Path("home/.bashrc"), answer);
    EXPECT_EQ(Listing("home"), Lines{".bashrc: mine"});
  }
  EXPECT_EQ(Listing("mail"), Lines{".bashrc: restored"}) << "No puts it in the crypt's folder";
}

TEST_F(RecordedPlace, ALinkElsewhereIsNotFollowedUnlessTheUserAgreed) {
  WriteFileBytes(Path("home/victim"), "mine");
  std::filesystem::create_symlink(Path("home/victim"), Path("home/link"));
  for (RestorePlace answer : {RestorePlace::CryptFolder, RestorePlace::Cancel}) {
    Decrypt(Path("home/link"), answer);
    EXPECT_EQ(Listing("home"), (Lines{"link -> " + Path("home/victim"), "victim: mine"}));
  }
  EXPECT_EQ(Listing("mail"), Lines{"link: restored"});
}

// Names that name no file are refused before anything is asked or written.
TEST_F(RecordedPlace, NamesThatNameNoFileAreRefused) {
  for (const std::string& recorded :
       {Path("home/.."), Path("home/."), Path("home/"), std::string("/"), std::string("..")}) {
    SCOPED_TRACE(recorded);
    EXPECT_EQ(Decrypt(recorded, std::nullopt), Outcome::Failed);
    EXPECT_EQ(record, (Lines{"decrypt password", kCannotCreate}));
    EXPECT_EQ(Listing("mail"), Lines{});
    EXPECT_EQ(Listing("home"), Lines{});
  }
}

TEST_F(RecordedPlace, LongNamesAndNamesWithControlBytes) {
  // A last component past the file system's 255 bytes: asked, then refused at the creation.
  const std::string longName = Path("home/") + std::string(300, 'n');
  EXPECT_EQ(Decrypt(longName, RestorePlace::CryptFolder), Outcome::Failed);
  EXPECT_EQ(record, (Lines{"decrypt password", "recorded place: " + longName, kCannotCreate}));
  EXPECT_EQ(Listing("mail"), Lines{});

  // A path of thousands of bytes is shown whole.
  std::string deep = Path("home");
  while (deep.size() < 6000) deep += "/deeper";
  EXPECT_EQ(Decrypt(deep + "/x", RestorePlace::Cancel), Outcome::Cancelled);
  EXPECT_EQ(record[1], "recorded place: " + deep + "/x");

  // A newline and an escape sequence are bytes of a Linux name: kept as they are.
  const std::string odd = "a\nb\x1B[2J";
  EXPECT_EQ(Decrypt(Path("home/") + odd, RestorePlace::CryptFolder), Outcome::Completed);
  EXPECT_EQ(Listing("mail"), Lines{odd + ": restored"});
  EXPECT_EQ(restored, Lines{Path("mail/") + odd});
  EXPECT_EQ(Listing("home"), Lines{});
}

}  // namespace
}  // namespace quorvane::test

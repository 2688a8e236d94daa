#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "platform/CFile.h"
#include "support/FileObserver.h"

namespace quorvane::test {
namespace {

using Lines = std::vector<std::string>;

bool Shows(const Lines& record, const std::string& prefix) {
  return std::any_of(record.begin(), record.end(),
                     [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

class OriginalWipe : public OpsTest {
 protected:
  void SetUp() override {
    m_app.options.WipeandDeleteOriginalFile = 1;
    m_app.options.AlwaysShowStats = 0;
  }

  // Encrypts original into crypt; between the body and the wipe (once the meter has reached
  // 100%), meanwhile runs.
  Outcome Encrypt(const std::string& original, const std::string& crypt,
                  const std::function<void()>& meanwhile = {}) {
    m_desktop.AnswerEncryptNames(FileNames{original, crypt});
    m_desktop.AnswerEncryptPassword("pw");
    if (m_app.options.EncryptionMethod == "Trashed") m_desktop.AnswerConfirm(true);
    bool ran = false;
    m_desktop.OnPercent([&](int percent) {
      if (percent == 100 && !ran && meanwhile) {
        ran = true;
        meanwhile();
      }
    });
    return RunCommand(OnFileEncrypt, m_app, m_desktop);
  }

  // What the crypt decrypts to.
  std::string Restored(const std::string& crypt) {
    const std::string target = Path("restored");
    unlink(target.c_str());
    EXPECT_EQ(DecryptInto(crypt, target, "pw"), Outcome::Completed);
    return ReadFileBytes(target);
  }
};

// The crypt is read back and the original zeroed, whatever the method and wherever the length
// falls against the blocks and the reads.
TEST_F(OriginalWipe, EveryMethodWipesAfterTheReadBack) {
  const struct {
    const char* method;
    std::size_t length;
  } cases[] = {
      {"Quick", 0},
      {"Quick", 16385},
      {"Secure", 16384},
      {"Secure", 5000},
      {"Maximum", (1u << 20) + 3 * 16384 + 7},
      {"unknown", 40000},  // method 0, a Quick body
      {"Trashed", 30000},  // nothing to read back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.length));
    const std::string original = Path("report.txt");
    const std::string content = SampleBytes(c.length);
    WriteFileBytes(original, content);
    std::filesystem::remove(Path("report.crp"));  // the crypt of the case before
    const FileObserver observer(original);
    m_app.options.EncryptionMethod = c.method;
    m_desktop.ClearRecord();

    EXPECT_EQ(Encrypt(original, Path("report.crp")), Outcome::Completed);

    const Lines& record = m_desktop.Record();
    ASSERT_GE(record.size(), 8u);
    EXPECT_EQ(Lines(record.end() - 8, record.end() - 1), WipeLines());
    EXPECT_EQ(record.back(), "message information: Encryption Process Completed.");
    EXPECT_FALSE(FileExists(original));
    EXPECT_EQ(observer.Bytes(), std::string(c.length, '\0'));
    if (std::string(c.method) != "Trashed") {
      EXPECT_EQ(Restored(Path("report.crp")), content);
    }
  }
}

// Whatever happens to the original while it is encrypted, the file that was read is the only
// one the wipe may touch; anything else is kept, and so is the crypt.
TEST_F(OriginalWipe, AnOriginalChangedDuringTheEncryptionIsKept) {
  const std::string original = Path("report.txt");
  const std::string before = SampleBytes(3 * 16384 + 100);
  const struct {
    const char* name;
    std::function<void(const std::string&)> change;
    std::string after;  // what the original's name holds after the run
    bool readBack;      // the change escapes the identity check; the read-back catches it
  } cases[] = {
      {"a newer version saved over it by rename",
       [](const std::string& name) {
         WriteFileBytes(name + ".new", "the newer version");
         ASSERT_EQ(rename((name + ".new").c_str(), name.c_str()), 0);
       },
       "the newer version", false},
      {"a byte rewritten in place, its time put back",
       [](const std::string& name) {
         struct stat st {};
         ASSERT_EQ(stat(name.c_str(), &st), 0);
         const int fd = open(name.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(pwrite(fd, "#", 1, 0), 1);
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(futimens(fd, times), 0);
         close(fd);
       },
       "#" + before.substr(1), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(original, before);
    m_desktop.ClearRecord();

    EXPECT_EQ(Encrypt(original, Path("report.crp"), [&] { c.change(original); }), Outcome::Refused);

    const std::string expected =
        c.readBack ? "Reading back " + Path("report.crp") + " did not give back " + original +
                         " byte for byte, so " + original + " was neither wiped nor deleted."
                   : original +
                         " is no longer the file that was encrypted: it was changed or "
                         "replaced meanwhile. It was neither wiped nor deleted, and the "
                         "encrypted file was kept.";
    EXPECT_EQ(m_desktop.Record().back(), "message exclamation: " + expected);
    EXPECT_FALSE(Shows(m_desktop.Record(), "wipe"));
    EXPECT_FALSE(Shows(m_desktop.Record(), "message information"));
    EXPECT_EQ(ReadFileBytes(original), c.after);
    EXPECT_TRUE(NotHeldOpen(original));
    EXPECT_EQ(Restored(Path("report.crp")), before) << "the crypt holds the version read";
    std::remove(Path("report.crp").c_str());
  }
}

// A wipe writes through every name of the file: a hard-linked backup would be zeroed too.
TEST_F(OriginalWipe, AnOriginalWithOtherHardLinksIsKept) {
  const std::string original = Path("report.txt");
  const std::string backup = Path("backup.txt");
  const std::string content = SampleBytes(20000);
  WriteFileBytes(original, content);
  ASSERT_EQ(link(original.c_str(), backup.c_str()), 0);

  EXPECT_EQ(Encrypt(original, Path("report.crp")), Outcome::Refused);

  EXPECT_EQ(m_desktop.Record().back(),
            "message exclamation: " + original +
                " has other hard links, and wiping it would also zero the files they name. It "
                "was neither wiped nor deleted, and the encrypted file was kept.");
  EXPECT_FALSE(Shows(m_desktop.Record(), "wipe"));
  EXPECT_EQ(ReadFileBytes(backup), content);
  EXPECT_EQ(ReadFileBytes(original), content);
  EXPECT_EQ(Restored(Path("report.crp")), content);
}

// A file put under the original's name once the wipe is done is not the one deleted.
TEST_F(OriginalWipe, AFileSavedUnderTheNameAfterTheWipeIsNotDeleted) {
  const std::string original = Path("report.txt");
  WriteFileBytes(original, SampleBytes(20000));
  const FileObserver observer(original);
  m_desktop.OnRecord([&](const std::string& line) {
    if (line != "wipe closed") return;
    WriteFileBytes(original + ".new", "saved after the wipe");
    ASSERT_EQ(rename((original + ".new").c_str(), original.c_str()), 0);
  });

  EXPECT_EQ(Encrypt(original, Path("report.crp")), Outcome::Refused);

  EXPECT_EQ(m_desktop.Record().back(),
            "message exclamation: " + original +
                " was wiped, but another file was put under its name meanwhile; that file was "
                "not deleted.");
  EXPECT_EQ(ReadFileBytes(original), "saved after the wipe");
  EXPECT_EQ(observer.Bytes(), std::string(20000, '\0'));
  EXPECT_EQ(Restored(Path("report.crp")), SampleBytes(20000));
}

// The wipe cannot open a read-only original: it is never deleted unwiped, and completion is
// not reported.
TEST_F(OriginalWipe, AnOriginalTheWipeCannotOpenIsKept) {
  const std::string original = Path("report.txt");
  const std::string content = SampleBytes(20000);
  WriteFileBytes(original, content);
  ASSERT_EQ(chmod(original.c_str(), 0444), 0);

  EXPECT_EQ(Encrypt(original, Path("report.crp")), Outcome::Refused);

  EXPECT_EQ(m_desktop.Record().back(), "message stop: Unable to open original file to wipe.");
  EXPECT_FALSE(Shows(m_desktop.Record(), "message information"));
  EXPECT_EQ(ReadFileBytes(original), content);
  EXPECT_EQ(Restored(Path("report.crp")), content);
}

}  // namespace
}  // namespace quorvane::test

// A folder sealed into one Strong crypt and restored, through the commands a window runs.
#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "format/StrongFormat.h"
#include "methods/StreamRoutines.h"
#include "methods/StrongCrypto.h"
#include "platform/CFile.h"
#include "support/DocumentedVectors.h"
#include "support/FolderTrees.h"

namespace quorvane::test {
namespace {

using ::testing::HasSubstr;

constexpr char kPassword[] = "kestrel-quiet-harbour-41";

// One entry of a hand-made archive.
struct RawEntry {
  std::string path;
  unsigned type = AE_IFREG;  // AE_IFDIR, AE_IFLNK, AE_IFCHR, ...
  std::string data;          // a file's bytes
  std::string symlink;
  std::string hardlink;
  unsigned mode = 0;  // 0: 0755 for a folder, 0644 for anything else
};

RawEntry Folder(std::string path) {
  return {std::move(path), AE_IFDIR, {}, {}, {}, 0};
}
RawEntry File(std::string path, std::string data = "x") {
  return {std::move(path), AE_IFREG, std::move(data), {}, {}, 0};
}
RawEntry Node(std::string path, unsigned type) {
  return {std::move(path), type, {}, {}, {}, 0};
}
RawEntry SymbolicLink(std::string path, std::string target) {
  return {std::move(path), AE_IFLNK, {}, std::move(target), {}, 0};
}
RawEntry HardLink(std::string path, std::string target) {
  return {std::move(path), AE_IFREG, {}, {}, std::move(target), 0};
}

// The entries as a pax archive, written by libarchive as any tar could write them.
std::string PaxArchive(const std::vector<RawEntry>& entries) {
  std::string bytes;
  archive* a = archive_write_new();
  archive_write_set_format_pax(a);
  archive_write_open2(
      a, &bytes, nullptr,
      [](archive*, void* out, const void* buffer, size_t count) -> la_ssize_t {
        static_cast<std::string*>(out)->append(static_cast<const char*>(buffer), count);
        return static_cast<la_ssize_t>(count);
      },
      nullptr, nullptr);
  for (const RawEntry& raw : entries) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, raw.path.c_str());
    archive_entry_set_filetype(e, raw.type);
    archive_entry_set_perm(e, raw.mode != 0 ? raw.mode : raw.type == AE_IFDIR ? 0755 : 0644);
    if (!raw.symlink.empty()) archive_entry_set_symlink(e, raw.symlink.c_str());
    if (!raw.hardlink.empty()) archive_entry_set_hardlink(e, raw.hardlink.c_str());
    archive_entry_set_size(e, static_cast<la_int64_t>(raw.data.size()));
    EXPECT_GE(archive_write_header(a, e), ARCHIVE_WARN) << raw.path;
    if (!raw.data.empty()) archive_write_data(a, raw.data.data(), raw.data.size());
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  return bytes;
}

// A correctly sealed folder crypt that holds these archive bytes, the folder named topName.
void SealFolderCrypt(const std::string& cryptName, const std::string& topName,
                     const std::string& archive) {
  const strong::Parameters parameters = strong::FreshParameters();
  const std::optional<strong::Key> key = strong::DeriveKey(kPassword, parameters);
  ASSERT_TRUE(key);
  CFile target;
  ASSERT_TRUE(target.Open(cryptName, CFile::modeCreate | CFile::modeWrite));
  strong::StreamSealer sealer(*key, parameters, strong::StreamContents::Folder,
                              strong::FileInfo{topName, 0, 0755, 1'700'000'000, 0}, target);
  sealer.Write(reinterpret_cast<const unsigned char*>(archive.data()), archive.size());
  sealer.Finish();
}

class FolderCrypts : public StrongOpsTest {
 protected:
  void SetUp() override {
    StrongOpsTest::SetUp();
    m_app.options.EncryptionMethod = "Strong";
    m_app.options.AlwaysShowStats = 0;
    m_app.options.DeleteCryptAfterDecryption = 0;
  }

  // Decrypts the crypt through the Decrypt command, the folder restored where it records;
  // otherName answers the question for another name when one is asked.
  Outcome Decrypt(const std::string& crypt,
                  std::optional<std::optional<std::string>> otherName = std::nullopt) {
    m_desktop.AnswerDecryptPassword(kPassword);
    if (otherName) m_desktop.AnswerOtherFolderName(*otherName);
    return OnFileDecrypt(m_app, m_desktop, crypt);
  }
};

// The folder comes back as it was: bytes, modes, times, links, empty folders, UTF-8 names.
TEST_F(FolderCrypts, AFolderIsSealedAndRestoredWhole) {
  MakeSampleTree(Path("Tax papers"), 3 * strong::kChunkBytes + 5);
  const std::string listing = TreeListing(Path("Tax papers"));
  MakeCryptQuietly(Path("Tax papers"), Path("Tax papers.crp"), kPassword, "Strong");
  std::filesystem::rename(Path("Tax papers"), Path("original"));

  EXPECT_EQ(Decrypt(Path("Tax papers.crp")), Outcome::Completed);
  EXPECT_EQ(TreeListing(Path("Tax papers")), listing);
  EXPECT_EQ(m_desktop.Record().back(), "message information: Decryption Process Completed.");
  EXPECT_THAT(TemporariesIn(m_dir.Path()), ::testing::IsEmpty());
}

// A folder under the name is never merged into or replaced: the user names another, or cancels
// and nothing is written.
TEST_F(FolderCrypts, AFolderStandingUnderTheNameIsLeftAlone) {
  MakeSampleTree(Path("box"), 10);
  const std::string listing = TreeListing(Path("box"));
  MakeCryptQuietly(Path("box"), Path("box.crp"), kPassword, "Strong");
  WriteFileBytes(Path("box/added"), "mine");
  const std::string standing = TreeListing(Path("box"));

  EXPECT_EQ(Decrypt(Path("box.crp"), std::optional<std::string>()), Outcome::Refused);
  EXPECT_EQ(TreeListing(Path("box")), standing);

  EXPECT_EQ(Decrypt(Path("box.crp"), Path("box 2")), Outcome::Completed);
  EXPECT_EQ(TreeListing(Path("box")), standing);
  EXPECT_EQ(TreeListing(Path("box 2")), listing);
  EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"box", "box 2", "box.crp"}));
}

// Every way a crypt can be cut or grown is refused, with no folder, whole or partial, left.
TEST_F(FolderCrypts, ACutOrGrownCryptRestoresNothing) {
  MakeSampleTree(Path("box"), 3 * strong::kChunkBytes);
  MakeCryptQuietly(Path("box"), Path("box.crp"), kPassword, "Strong");
  std::filesystem::rename(Path("box"), Path("original"));
  const std::string whole = ReadFileBytes(Path("box.crp"));
  std::vector<std::size_t> cuts;
  for (std::uint64_t chunk = 0; strong::DataChunkOffset(chunk) < whole.size(); ++chunk) {
    cuts.push_back(strong::DataChunkOffset(chunk));        // at a chunk boundary
    cuts.push_back(strong::DataChunkOffset(chunk) + 100);  // inside a chunk
  }
  cuts.push_back(whole.size() - 1);
  ASSERT_GE(cuts.size(), 8u);
  for (const std::size_t cut : cuts) {
    SCOPED_TRACE(cut);
    WriteFileBytes(Path("box.crp"), whole.substr(0, cut));
    m_desktop.ClearRecord();
    EXPECT_NE(Decrypt(Path("box.crp")), Outcome::Completed);
    EXPECT_THAT(m_desktop.Record().back(), HasSubstr("damaged"));
    EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"box.crp", "original"}));
  }
  WriteFileBytes(Path("box.crp"), whole + std::string(16, '\0'));
  EXPECT_NE(Decrypt(Path("box.crp")), Outcome::Completed);
  EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"box.crp", "original"}));
}

// A sealed crypt whose archive would write outside its folder, through a link, over an entry or
// make a device is refused as damage, with nothing left anywhere.
TEST_F(FolderCrypts, HostileArchivesAreRefusedWithNothingWritten) {
  std::filesystem::create_directory(Path("outside"));
  const RawEntry top = Folder("top");
  const RawEntry file = File("top/a", "first");
  const struct {
    const char* name;
    std::vector<RawEntry> entries;
    const char* why;
  } cases[] = {
      {"absolute name", {top, file, File(Path("outside/evil"))}, "absolute name"},
      {"dot-dot", {top, file, File("top/../outside/evil")}, "\"..\" part"},
      {"through a link",
       {top, SymbolicLink("top/l", Path("outside")), File("top/l/evil")},
       "is a link"},
      {"duplicate", {top, file, File("top/a", "second")}, "same name"},
      {"duplicate folder", {top, Folder("top/d"), Folder("top/d")}, "same name"},
      {"device", {top, file, Node("top/tty", AE_IFCHR)}, "device"},
      {"fifo", {top, Node("top/pipe", AE_IFIFO)}, "FIFO"},
      {"hard link outside", {top, HardLink("top/h", "/etc/passwd")}, "absolute name"},
      {"hard link to a folder", {top, Folder("top/d"), HardLink("top/h", "top/d")}, "hard link"},
      {"another top", {top, File("other/a")}, "outside the folder"},
      {"no top", {File("top/a")}, "does not begin"},
      {"name too long", {top, File("top/" + std::string(300, 'n'))}, "cannot hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SealFolderCrypt(Path("top.crp"), "top", PaxArchive(c.entries));
    m_desktop.ClearRecord();
    EXPECT_EQ(Decrypt(Path("top.crp")), Outcome::Failed);
    EXPECT_THAT(m_desktop.Record().back(),
                HasSubstr("message stop: This crypt holds a folder that cannot be restored "
                          "safely: "));
    EXPECT_THAT(m_desktop.Record().back(), HasSubstr(c.why));
    EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"outside", "top.crp"}));
    EXPECT_THAT(FolderEntries(Path("outside")), ::testing::IsEmpty());
  }
}

// Sets a file's or folder's permission bits and modification time.
void Stamp(const std::string& path, mode_t mode, std::int64_t seconds, long nanoseconds) {
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  const timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(seconds), nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The folder vector of docs/format.md, sealed as the Encrypt command seals a folder; its archive
// is what decryption to standard output gives, and the crypt restores the folder.
TEST_F(FolderCrypts, ReproducesTheDocumentedFolderVector) {
  const std::string folder = Path("two");
  std::filesystem::create_directory(folder);
  WriteFileBytes(folder + "/a.txt", "abc");
  WriteFileBytes(folder + "/b.txt", "hello\n");
  Stamp(folder + "/a.txt", 0644, 1'700'000'000, 123'456'789);
  Stamp(folder + "/b.txt", 0600, 1'700'000'001, 0);
  Stamp(folder, 0755, 1'700'000'000, 0);
  const std::string listing = TreeListing(folder);
  {
    const VectorParameters vectorParameters;
    MakeCryptQuietly(folder, Path("two.crp"), "password", "Strong");
  }
  const std::string crypt = ReadFileBytes(Path("two.crp"));
  std::map<std::string, std::string> vectors = DocumentedVectors();
  EXPECT_EQ(vectors["folder header"], Hex(crypt.substr(0, strong::kHeaderBytes)));
  EXPECT_EQ(vectors["folder crypt length"], std::to_string(crypt.size()));
  EXPECT_EQ(vectors["folder crypt sha256"], Sha256Hex(crypt));

  const int out = open(Path("two.pax").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  m_desktop.AnswerDecryptPassword("password");
  EXPECT_EQ(DecryptToOutput(Path("two.crp"), m_desktop, out, "standard output"),
            Outcome::Completed);
  close(out);
  const std::string archive = ReadFileBytes(Path("two.pax"));
  EXPECT_EQ(vectors["folder archive length"], std::to_string(archive.size()));
  EXPECT_EQ(vectors["folder archive sha256"], Sha256Hex(archive));

  std::filesystem::rename(folder, Path("original"));
  m_desktop.AnswerDecryptPassword("password");
  EXPECT_EQ(OnFileDecrypt(m_app, m_desktop, Path("two.crp")), Outcome::Completed);
  EXPECT_EQ(TreeListing(folder), listing);
}

// A restore that ends before the folder is in place leaves no folder and no temporary, also
// once the archive has ended and the folders carry their own bits (a read-only one too): a
// cancel in the meter mid-way or past the archive's end, a chunk past the archive's end that
// fails, a name taken meanwhile with no other given.
TEST_F(FolderCrypts, ARestoreEndedEarlyLeavesNoFolderAndNoTemporary) {
  MakeSampleTree(Path("box"), 3 * strong::kChunkBytes);
  MakeCryptQuietly(Path("box"), Path("box.crp"), kPassword, "Strong");
  std::filesystem::rename(Path("box"), Path("original"));
  // A read-only folder whose archive ends in the first chunk, and two chunks of zeros after it.
  const RawEntry readOnlyTop{"box", AE_IFDIR, {}, {}, {}, 0555};
  const RawEntry readOnlySub{"box/sub", AE_IFDIR, {}, {}, {}, 0500};
  const std::string padded = PaxArchive({readOnlyTop, readOnlySub, File("box/sub/a", "words")}) +
                             std::string(2 * strong::kChunkBytes, '\0');
  SealFolderCrypt(Path("padded.crp"), "box", padded);
  std::string damaged = ReadFileBytes(Path("padded.crp"));
  damaged.back() ^= 1;
  WriteFileBytes(Path("damaged.crp"), damaged);

  const struct {
    const char* name;
    const char* crypt;
    bool cancel;       // Cancel on the meter once it has moved
    bool takeTheName;  // a folder is made under the name as the last chunk is read
    Outcome end;
    const char* message;
  } cases[] = {
      {"cancel mid-way", "box.crp", true, false, Outcome::Cancelled, "Cancelled"},
      {"cancel past the archive's end", "padded.crp", true, false, Outcome::Cancelled, "Cancelled"},
      {"damage past the archive's end", "damaged.crp", false, false, Outcome::Failed, "damaged"},
      {"name taken meanwhile", "box.crp", false, true, Outcome::Refused, "other folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_desktop.ClearRecord();
    if (c.cancel) m_desktop.CancelMeterAtPercent(1, "Decrypting Folder:");
    bool extracting = false;
    m_desktop.OnRecord([&extracting](const std::string& line) {
      if (line.rfind("meter: Decrypting Folder:", 0) == 0) extracting = true;
    });
    m_desktop.OnPercent([&](int percent) {
      if (c.takeTheName && extracting && percent == 100) {
        std::filesystem::create_directory(Path("box"));
      }
    });
    const Outcome end = c.takeTheName ? Decrypt(Path(c.crypt), std::optional<std::string>())
                                      : Decrypt(Path(c.crypt));
    m_desktop.OnRecord({});
    m_desktop.OnPercent({});
    EXPECT_EQ(end, c.end);
    EXPECT_THAT(m_desktop.Record().back(), HasSubstr(c.message));
    EXPECT_THAT(TemporariesIn(m_dir.Path()), ::testing::IsEmpty());
    const bool taken = std::filesystem::exists(Path("box"));
    EXPECT_EQ(taken, c.takeTheName);
    if (taken) {
      EXPECT_TRUE(std::filesystem::is_empty(Path("box"))) << "the folder made meanwhile stays";
      std::filesystem::remove(Path("box"));
    }
  }
}

}  // namespace
}  // namespace quorvane::test

namespace quorvane::test {
namespace {

class FolderWipe : public FolderCrypts {
 protected:
  // Encrypts the folder, pending for the Encrypt Folder command (as a drop names it), into
  // FOLDER.crp with the wipe asked for.
  Outcome EncryptAndWipe(const std::string& folder) {
    m_app.options.WipeandDeleteOriginalFile = 1;
    m_desktop.AnswerEncryptPassword(kPassword);
    return OnFileEncryptFolder(m_app, m_desktop, folder);
  }
};

// The folder goes only once the crypt, read back, gave every file back; the crypt restores it.
TEST_F(FolderWipe, TheFolderIsWipedOnceTheCryptGivesItBack) {
  MakeSampleTree(Path("box"), 2 * strong::kChunkBytes);
  const std::string listing = TreeListing(Path("box"));
  EXPECT_EQ(EncryptAndWipe(Path("box")), Outcome::Completed);
  EXPECT_EQ(FolderEntries(m_dir.Path()), (std::vector<std::string>{"box.crp"}));
  EXPECT_EQ(m_desktop.Record().back(), "message information: Encryption Process Completed.");
  const auto wipes = std::count(m_desktop.Record().begin(), m_desktop.Record().end(), "wipe meter");
  EXPECT_EQ(wipes, 6) << "one wipe for each file";

  EXPECT_EQ(Decrypt(Path("box.crp")), Outcome::Completed);
  EXPECT_EQ(TreeListing(Path("box")), listing);
}

// A file with a name outside the folder would be zeroed there too: nothing is wiped.
TEST_F(FolderWipe, AFileWithASecondLinkKeepsTheWholeFolder) {
  MakeSampleTree(Path("box"), 10);
  ASSERT_EQ(link(Path("box/secret.key").c_str(), Path("second name").c_str()), 0);
  const std::string listing = TreeListing(Path("box"));
  EXPECT_EQ(EncryptAndWipe(Path("box")), Outcome::Refused);
  EXPECT_EQ(TreeListing(Path("box")), listing);
  EXPECT_TRUE(FileExists(Path("box.crp")));
  EXPECT_EQ(m_desktop.Record().back(),
            "message exclamation: " + Path("box") +
                " was kept: these files of it have other hard links, whose files a wipe would "
                "zero too. Nothing was wiped or deleted:\n" +
                Path("box/secret.key"));
}

// A file that changes while it is read, or after, leaves the crypt and the whole folder, named.
TEST_F(FolderWipe, AFileChangedDuringTheRunKeepsTheWholeFolder) {
  const struct {
    const char* name;
    const char* trigger;  // the record line after which the file changes; none: while it is read
    const char* said;
  } cases[] = {
      {"while read", nullptr, "changed while they were being read"},
      {"after the crypt was written", "meter closed", "changed or went after they were encrypted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string folder = dir / "box";
    MakeSampleTree(folder, 3 << 20);  // read a megabyte at a time
    const std::string big = folder + "/big.bin";
    bool changed = false;
    const auto change = [&] {
      if (changed) return;
      changed = true;
      std::ofstream(big, std::ios::app) << "more";
    };
    bool encrypting = false;
    int closed = 0;  // the derivation's meter closes first, then the encryption's
    m_desktop.OnRecord([&](const std::string& line) {
      encrypting = encrypting || line.rfind("meter: Encrypting Folder:", 0) == 0;
      if (c.trigger != nullptr && line == c.trigger && ++closed == 2) change();
    });
    if (c.trigger == nullptr) {
      m_desktop.OnPercent([&](int) {
        if (encrypting) change();
      });
    }
    m_desktop.ClearRecord();
    EXPECT_EQ(EncryptAndWipe(folder), Outcome::Refused);
    m_desktop.OnPercent(nullptr);
    m_desktop.OnRecord(nullptr);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(FileExists(folder + ".crp"));
    EXPECT_EQ(FolderEntries(folder).size(), 6u) << "nothing deleted";
    EXPECT_EQ(ReadFileBytes(big).size(), (3u << 20) + 4) << "nothing wiped";
    EXPECT_EQ(std::count(m_desktop.Record().begin(), m_desktop.Record().end(), "wipe meter"), 0);
    bool told = false;
    for (const std::string& line : m_desktop.Record()) {
      told = told || line.find(c.said) != std::string::npos;
    }
    EXPECT_TRUE(told);
    EXPECT_NE(m_desktop.Record().back(), "message information: Encryption Process Completed.");
  }
}

}  // namespace
}  // namespace quorvane::test

namespace quorvane::test {
namespace {

// File > Encrypt Folder: the chooser, then the password; the meter names each file as it is
// read, with the bytes of the whole folder. A classic method refuses before any password.
TEST_F(FolderCrypts, EncryptFolderAsksTheFolderThenThePassword) {
  MakeSampleTree(Path("box"), 2 * strong::kChunkBytes);
  const std::string listing = TreeListing(Path("box"));
  m_desktop.AnswerFolderToEncrypt(Path("box"));
  m_desktop.AnswerEncryptPassword(kPassword);
  EXPECT_EQ(OnFileEncryptFolder(m_app, m_desktop, ""), Outcome::Completed);
  ASSERT_GE(m_desktop.Record().size(), 3u);
  EXPECT_EQ(m_desktop.Record()[0], "folder to encrypt");
  EXPECT_EQ(m_desktop.Record()[1], "encrypt password (Strong)");
  EXPECT_THAT(m_desktop.Record(),
              ::testing::Contains(MeterLine("Encrypting Folder:", Path("box"), Path("box.crp"),
                                            "Using Strong Encryption Method")));
  const std::string total = std::to_string(2 * strong::kChunkBytes + 6 + 70001 + 4096 + 17);
  EXPECT_THAT(m_desktop.Progress(), ::testing::Contains(Path("box/big.bin") + " 0/" + total));
  EXPECT_EQ(m_desktop.Progress().back(), Path("box/secret.key") + " " + total + "/" + total);
  std::filesystem::rename(Path("box"), Path("original"));
  EXPECT_EQ(Decrypt(Path("box.crp")), Outcome::Completed);
  EXPECT_EQ(TreeListing(Path("box")), listing);

  m_desktop.ClearRecord();
  m_app.options.EncryptionMethod = "Secure";
  m_desktop.AnswerFolderToEncrypt(Path("original"));
  EXPECT_EQ(OnFileEncryptFolder(m_app, m_desktop, ""), Outcome::Refused);
  EXPECT_EQ(m_desktop.Record(),
            (std::vector<std::string>{"folder to encrypt",
                                      "message exclamation: Only the Strong method holds folders: "
                                      "choose Strong to encrypt a folder."}));
  EXPECT_FALSE(FileExists(Path("original.crp")));

  // A passphrase no decryption would take (the window refuses it as it is typed) makes no
  // crypt.
  m_desktop.ClearRecord();
  m_app.options.EncryptionMethod = "Strong";
  m_desktop.AnswerFolderToEncrypt(Path("original"));
  m_desktop.AnswerEncryptPassword(std::string(1025, 'p'));
  EXPECT_EQ(OnFileEncryptFolder(m_app, m_desktop, ""), Outcome::Refused);
  EXPECT_EQ(m_desktop.Record(),
            (std::vector<std::string>{"folder to encrypt", "encrypt password (Strong)",
                                      "message exclamation: Please enter no more than 1024 bytes "
                                      "(a character outside ASCII takes 2 to 4 of them)."}));
  EXPECT_FALSE(FileExists(Path("original.crp")));
  EXPECT_EQ(TreeListing(Path("original")), listing);
}

}  // namespace
}  // namespace quorvane::test

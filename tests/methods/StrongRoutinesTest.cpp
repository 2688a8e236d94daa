/*
 * Drives the strong routines end to end: content is encrypted through EncryptStrong with a cheap
 * derivation, opened with OpenCrypt and decrypted with DecryptStrong. The tests then check the
 * bytes, the file information, the progress meter record, uncached and sparse writes, the refusal
 * of every kind of altered crypt and a documented vector. The fixture installs small limits before
 * each test and undoes every adjustment after it. A crypt must be opened first, because
 * DecryptStrong works from the OpenedCrypt that OpenCrypt fills. A free test at the end, with no
 * fixture, round-trips a sparse original longer than 4 GiB.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "format/StrongFormat.h"
#include "methods/StrongCrypto.h"
#include "methods/StrongRoutines.h"
#include "platform/CFile.h"
#include "platform/Writeback.h"
#include "support/CryptBytes.h"
#include "support/DocumentedVectors.h"
#include "support/ScriptedDesktop.h"
#include "support/StrongParameters.h"
#include "support/TempDir.h"

namespace quorvane::strong {
namespace {

using test::StrongCryptLength;

using test::DocumentedVectors;
using test::Hex;
using test::ReadFileBytes;
using test::ScriptedDesktop;
using test::SetFixedRandomness;
using test::SetNewCryptLimits;
using test::Sha256Hex;
using test::TempDir;
using test::VectorParameters;
using test::WriteFileBytes;

// Installed by SetUp, so every FreshParameters call in a fixture test derives with 1 pass and 64
// KiB instead of the moderate limits.
constexpr Limits kSmallLimits{1, 64};  // keeps each derivation well under a millisecond
constexpr char kPassword[] = "correct horse";

// The same size and seed give the same bytes; each byte is the low 8 bits of one 32-bit engine
// output, and size 0 gives an empty string.
std::string RandomContent(std::size_t size, std::uint32_t seed) {
  std::mt19937 engine(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(engine());
  return bytes;
}

// The reader keeps a reference to content, so the string must outlive every call, and each offset
// plus count it is asked for must lie inside content.
PlainReader ReaderOf(const std::string& content) {
  return [&content](std::uint64_t offset, unsigned char* buffer, std::size_t count) {
    std::copy_n(content.data() + offset, count, reinterpret_cast<char*>(buffer));
  };
}

// Folds the verdicts of OpenCrypt and the ends of DecryptStrong into one value, so a case can
// expect either a refusal at opening or the way the run ended.
enum class Outcome { Done, Cancelled, NotStrong, UnsupportedVersion, Damaged, WrongPassword };

class StrongRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetNewCryptLimits(kSmallLimits); }
  // Both adjustments are undone here, so a test that fixed the randomness cannot leak fixed salts
  // into the next test.
  void TearDown() override {
    SetNewCryptLimits(std::nullopt);
    SetFixedRandomness(std::nullopt);
  }

  // Encrypts content into a crypt named name; the file information carries originalName.
  int Encrypt(const std::string& content, const std::string& name,
              const std::string& password = kPassword) {
    FileInfo info;
    // The full path serves both as the stored name and as the display name passed to
    // EncryptStrong, which is why it shows up in the meter record.
    info.name = m_dir / "original.bin";
    info.length = content.size();
    info.mode = 0640;
    info.mtimeSeconds = 1'700'000'000;
    info.mtimeNanoseconds = 5;
    // Fresh parameters on each call mean each crypt gets its own salt and nonce prefix under the
    // installed limits.
    const Parameters parameters = FreshParameters();
    const std::optional<Key> key = DeriveKey(password, parameters);
    EXPECT_TRUE(key);
    CFile target;
    EXPECT_TRUE(target.Open(m_dir / name, CFile::modeCreate | CFile::modeWrite));
    const RunEnd end = EncryptStrong(*key, parameters, info, ReaderOf(content), info.name, target,
                                     *m_desktop.NewProgressMeter());
    target.Close();
    // 1 only for a run that ended Done; a cancelled or damaged run gives 0.
    return end == RunEnd::Done ? 1 : 0;
  }

  // Opens and decrypts the crypt into "out.bin" (left on disk whatever the outcome).
  Outcome Decrypt(const std::string& name, const std::string& password = kPassword) {
    CFile crypt;
    EXPECT_TRUE(crypt.Open(m_dir / name, CFile::modeRead));
    OpenedCrypt opened;
    switch (OpenCrypt(crypt, password, opened)) {
      case OpenVerdict::Opened:
        break;
      case OpenVerdict::NotStrong:
        return Outcome::NotStrong;
      case OpenVerdict::UnsupportedVersion:
        return Outcome::UnsupportedVersion;
      case OpenVerdict::Damaged:
        return Outcome::Damaged;
      case OpenVerdict::WrongPassword:
        return Outcome::WrongPassword;
      // The small limits should never run out of memory, so this is recorded as a failure and
      // mapped to Damaged only so the switch returns a value.
      case OpenVerdict::NoMemory:
        ADD_FAILURE() << "no memory";
        return Outcome::Damaged;
    }
    // Copied only when the crypt opened, so after a refusal m_opened still holds an earlier run's
    // information.
    m_opened = opened.info;
    CFile target;
    EXPECT_TRUE(target.Open(m_dir / "out.bin", CFile::modeCreate | CFile::modeWrite));
    const RunEnd end = DecryptStrong(opened, crypt, target, *m_desktop.NewProgressMeter());
    target.Close();
    switch (end) {
      case RunEnd::Done:
        return Outcome::Done;
      case RunEnd::Cancelled:
        return Outcome::Cancelled;
      case RunEnd::Damaged:
        return Outcome::Damaged;
    }
    // Reached only for a RunEnd value outside the three cases handled above.
    return Outcome::Damaged;
  }

  TempDir m_dir;
  ScriptedDesktop m_desktop;
  FileInfo m_opened;
};

TEST_F(StrongRoutinesTest, RoundTripsAtTheLengthsWhereChunkFaultsHide) {
  // Batches of 16 chunks on two workers: 41 chunks run both and end on a partial batch.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kChunkBytes - 1, kChunkBytes,
                                 kChunkBytes + 1, 32 * kChunkBytes, 40 * kChunkBytes + 77}) {
    SCOPED_TRACE(size);
    // Clearing per size leaves the record holding just this size's encrypt and decrypt meters.
    m_desktop.ClearRecord();
    const std::string content = RandomContent(size, static_cast<std::uint32_t>(size));
    ASSERT_EQ(Encrypt(content, "a.crp"), 1);
    // The crypt's length depends on the content's length alone, so each size pins down the exact
    // overhead.
    EXPECT_EQ(ReadFileBytes(m_dir / "a.crp").size(), StrongCryptLength(size));
    ASSERT_EQ(Decrypt("a.crp"), Outcome::Done);
    EXPECT_TRUE(ReadFileBytes(m_dir / "out.bin") == content);
    EXPECT_EQ(m_opened.name, m_dir / "original.bin");
    EXPECT_EQ(m_opened.mode, 0640u);
    EXPECT_EQ(m_opened.mtimeSeconds, 1'700'000'000);
    EXPECT_EQ(m_opened.mtimeNanoseconds, 5u);
    // Each run opens one meter titled with its source and target paths and closes it once before
    // the next run begins.
    const std::vector<std::string> expected = {
        "meter: Encrypting File: | " + (m_dir / "original.bin") + " | " + (m_dir / "a.crp") +
            " | Using Strong Encryption Method",
        "meter closed",
        "meter: Decrypting File: | " + (m_dir / "a.crp") + " | " + (m_dir / "out.bin") +
            " | Using Strong Decryption Method",
        "meter closed"};
    EXPECT_EQ(m_desktop.Record(), expected);
    // Each meter only rises, and ends at 100 before the next begins.
    const std::vector<int>& percents = m_desktop.Percents();
    // Each of the two meters must reach 100, so at least two entries equal 100.
    ASSERT_GE(std::count(percents.begin(), percents.end(), 100), 2);
    EXPECT_EQ(percents.back(), 100);
    // A drop is allowed only where the encrypt meter's 100 is followed by the decrypt meter's
    // first value.
    for (std::size_t i = 1; i < percents.size(); ++i) {
      if (percents[i] < percents[i - 1]) {
        EXPECT_EQ(percents[i - 1], 100);
      }
    }
  }
}

// On a file system that takes writes around the page cache, the decrypted file goes that way:
// whole pages straight to the disk, zero chunks left as holes, the short tail (a zero chunk
// here, which must still set the length) through the cache. Read back, every byte is the
// original's.
TEST_F(StrongRoutinesTest, ADecryptedFileWrittenAroundTheCacheKeepsItsBytesAndHoles) {
  {
    CFile probe;
    ASSERT_TRUE(probe.Open(m_dir / "probe", CFile::modeCreate | CFile::modeWrite));
    // The probe is scoped so it closes before the real work; where the file system cannot take
    // uncached writes the test is skipped rather than failed.
    if (!WriteAroundCache(probe, true)) GTEST_SKIP() << m_dir.Path() << " keeps writes cached";
  }
  constexpr std::size_t kChunks = 20;  // more than a batch of 16
  // A tail of the alignment plus 5 bytes makes the last chunk short and not a whole number of
  // pages, so it must take the cached path.
  const std::size_t tail = kUncachedAlignment + 5;
  std::string content = RandomContent((kChunks - 1) * kChunkBytes + tail, 11);
  // Chunk 17 lies in the second batch of 16, so holes are tested in both batches.
  for (const std::size_t zeroChunk : {1, 2, 17}) {
    std::fill_n(content.begin() + zeroChunk * kChunkBytes, kChunkBytes, '\0');
  }
  // The tail is made zero as well, so it is a zero chunk that must still extend the file to its
  // full length.
  std::fill(content.end() - tail, content.end(), '\0');
  ASSERT_EQ(Encrypt(content, "a.crp"), 1);
  ASSERT_EQ(Decrypt("a.crp"), Outcome::Done);

  const std::string out = m_dir / "out.bin";
  const int fd = open(out.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  // What is in the page cache before anything reads the file: only the tail's pages.
  const std::size_t pages = (content.size() + kUncachedAlignment - 1) / kUncachedAlignment;
  void* mapped = mmap(nullptr, content.size(), PROT_READ, MAP_SHARED, fd, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  std::vector<unsigned char> resident(pages);
  // mincore sets the low bit of each page's byte when that page is in the page cache.
  ASSERT_EQ(mincore(mapped, content.size(), resident.data()), 0);
  munmap(mapped, content.size());
  struct stat st {};
  ASSERT_EQ(fstat(fd, &st), 0);
  close(fd);
  // Only the tail goes through the cache, and its kUncachedAlignment + 5 bytes may touch up to two
  // pages, hence the limit of 2.
  EXPECT_LE(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }),
            2)
      << "the plaintext went through the page cache";
  // st_blocks counts 512-byte units; at least two chunks' worth of the zero regions must stay
  // unallocated.
  EXPECT_LE(static_cast<std::uint64_t>(st.st_blocks) * 512, content.size() - 2 * kChunkBytes)
      << "the zero chunks were written";
  EXPECT_TRUE(ReadFileBytes(out) == content);
}

TEST_F(StrongRoutinesTest, SamePasswordAndFileGiveDifferentCrypts) {
  const std::string content = RandomContent(1000, 1);
  ASSERT_EQ(Encrypt(content, "a.crp"), 1);
  ASSERT_EQ(Encrypt(content, "b.crp"), 1);
  const std::string a = ReadFileBytes(m_dir / "a.crp");
  const std::string b = ReadFileBytes(m_dir / "b.crp");
  // Each crypt draws its own salt, and so everything after the header differs too.
  EXPECT_NE(a.substr(kSaltOffset, kSaltBytes), b.substr(kSaltOffset, kSaltBytes));
  EXPECT_NE(a.substr(kHeaderBytes), b.substr(kHeaderBytes));
  // The first 32 plaintext bytes must not appear anywhere in the crypt.
  EXPECT_EQ(a.find(content.substr(0, 32)), std::string::npos);
}

TEST_F(StrongRoutinesTest, WrongPasswordIsToldApartFromDamage) {
  ASSERT_EQ(Encrypt("secret", "a.crp"), 1);
  // A one-letter change and an empty password both fail the key check, which is told apart from
  // damage.
  EXPECT_EQ(Decrypt("a.crp", "correct horsE"), Outcome::WrongPassword);
  EXPECT_EQ(Decrypt("a.crp", ""), Outcome::WrongPassword);
  // The correct password still opens the same crypt, so the refused attempts changed nothing.
  EXPECT_EQ(Decrypt("a.crp"), Outcome::Done);
}

TEST_F(StrongRoutinesTest, CancelEndsTheRunWithTheMeterDown) {
  // 200 chunks give the meter enough steps that a cancel at 1 percent lands well before the end.
  const std::string content = RandomContent(200 * kChunkBytes, 3);
  m_desktop.CancelMeterAtPercent(1);
  // A cancelled encryption ends not Done, so the helper returns 0, and the meter still closes.
  EXPECT_EQ(Encrypt(content, "a.crp"), 0);
  EXPECT_EQ(m_desktop.Record().back(), "meter closed");
  EXPECT_LT(m_desktop.Percents().back(), 100);

  m_desktop.ClearRecord();
  ASSERT_EQ(Encrypt(content, "b.crp"), 1);
  m_desktop.CancelMeterAtPercent(50);
  EXPECT_EQ(Decrypt("b.crp"), Outcome::Cancelled);
  EXPECT_EQ(m_desktop.Record().back(), "meter closed");
  // Cancelled at 50, the meter shows at least 50 but never reaches 100.
  EXPECT_GE(m_desktop.Percents().back(), 50);
  EXPECT_LT(m_desktop.Percents().back(), 100);
}

// Every region of a crypt, altered: each is refused, none decrypts as done.
TEST_F(StrongRoutinesTest, RefusesEveryAlteration) {
  constexpr std::size_t kDataChunks = 3;
  // Two full chunks and a last chunk of 100 bytes.
  const std::string content = RandomContent((kDataChunks - 1) * kChunkBytes + 100, 7);
  ASSERT_EQ(Encrypt(content, "good.crp"), 1);
  const std::string good = ReadFileBytes(m_dir / "good.crp");
  const auto chunkAt = [](std::size_t n) { return static_cast<std::size_t>(DataChunkOffset(n)); };
  // Each chunk is taken whole except the last, which runs to the end of the file because it is
  // short.
  const auto sealedChunk = [&](std::size_t n) {
    return good.substr(chunkAt(n), n + 1 < kDataChunks ? kSealedChunkBytes : std::string::npos);
  };
  // Toggles the lowest bit of the byte at offset.
  const auto flip = [](std::size_t offset) {
    return [offset](std::string& c) { c[offset] = static_cast<char>(c[offset] ^ 0x01); };
  };

  struct Case {
    std::string what;
    std::function<void(std::string&)> alter;
    Outcome outcome;
  };
  // Fields that only feed the derivation or the key check are expected to give WrongPassword when
  // changed within range, while out-of-range values and broken structure give Damaged before any
  // derivation.
  std::vector<Case> cases = {
      {"magic", flip(0), Outcome::NotStrong},
      {"method", [](std::string& c) { c[3] = 2; }, Outcome::NotStrong},
      {"size field", [](std::string& c) { c[11] = '3'; }, Outcome::Damaged},
      {"version", [](std::string& c) { c[kVersionOffset] = 3; }, Outcome::UnsupportedVersion},
      // A stream crypt's size field names its contents: this one names none.
      {"stream version", [](std::string& c) { c[kVersionOffset] = 2; }, Outcome::Damaged},
      {"kdf", flip(kKdfOffset), Outcome::Damaged},
      {"passes in range", [](std::string& c) { c[kPassesOffset] = 2; }, Outcome::WrongPassword},
      {"passes out of range", flip(kPassesOffset + 3), Outcome::Damaged},
      {"memory in range", flip(kMemoryOffset), Outcome::WrongPassword},
      {"memory out of range", flip(kMemoryOffset + 3), Outcome::Damaged},
      {"salt", flip(kSaltOffset + 5), Outcome::WrongPassword},
      {"nonce prefix", flip(kNoncePrefixOffset + 15), Outcome::WrongPassword},
      {"key check", flip(kKeyCheckOffset), Outcome::WrongPassword},
      {"information body", flip(kHeaderBytes + 30), Outcome::Damaged},
      {"information tag", flip(kHeaderBytes + kInfoBytes + 3), Outcome::Damaged},
      {"truncated at a chunk boundary", [&](std::string& c) { c.resize(chunkAt(kDataChunks - 1)); },
       Outcome::Damaged},
      {"truncated inside a chunk", [](std::string& c) { c.resize(c.size() - 50); },
       Outcome::Damaged},
      {"truncated to a tag's worth", [&](std::string& c) { c.resize(chunkAt(2) + kTagBytes); },
       Outcome::Damaged},
      {"truncated to the header", [](std::string& c) { c.resize(kHeaderBytes); }, Outcome::Damaged},
      {"chunk dropped", [&](std::string& c) { c.erase(chunkAt(1), kSealedChunkBytes); },
       Outcome::Damaged},
      {"chunk repeated", [&](std::string& c) { c.insert(chunkAt(1), sealedChunk(0)); },
       Outcome::Damaged},
      {"chunks reordered",
       [&](std::string& c) {
         // sealedChunk reads from good, so the second replacement still gets the original chunk 0
         // after the first one has overwritten it.
         c.replace(chunkAt(0), kSealedChunkBytes, sealedChunk(1));
         c.replace(chunkAt(1), kSealedChunkBytes, sealedChunk(0));
       },
       Outcome::Damaged},
      {"last chunk appended again", [&](std::string& c) { c += sealedChunk(kDataChunks - 1); },
       Outcome::Damaged},
      {"full chunk appended", [&](std::string& c) { c += sealedChunk(0); }, Outcome::Damaged},
      {"bytes appended", [](std::string& c) { c += std::string(100, 'x'); }, Outcome::Damaged},
  };
  for (std::size_t n = 0; n < kDataChunks; ++n) {
    // The plaintext length of chunk n: plain / 2 lands in its body and plain + 15 lands 15 bytes
    // into the tag after the body.
    const std::size_t plain = n + 1 < kDataChunks ? kChunkBytes : 100;
    cases.push_back(
        {"chunk " + std::to_string(n) + " body", flip(chunkAt(n) + plain / 2), Outcome::Damaged});
    cases.push_back(
        {"chunk " + std::to_string(n) + " tag", flip(chunkAt(n) + plain + 15), Outcome::Damaged});
  }
  for (const Case& c : cases) {
    // Each case alters a fresh copy, so the alterations never add up.
    std::string crypt = good;
    c.alter(crypt);
    WriteFileBytes(m_dir / "bad.crp", crypt);
    EXPECT_EQ(Decrypt("bad.crp"), c.outcome) << c.what;
  }
  // After all the refusals, the untouched crypt still decrypts to the content.
  EXPECT_EQ(Decrypt("good.crp"), Outcome::Done);
  EXPECT_TRUE(ReadFileBytes(m_dir / "out.bin") == content);
}

// Parameters a derivation could not survive are refused before it starts: a derivation of 4 TiB
// would report no memory, never damage.
TEST_F(StrongRoutinesTest, HostileParametersAreRefusedBeforeTheDerivation) {
  ASSERT_EQ(Encrypt("x", "a.crp"), 1);
  std::string crypt = ReadFileBytes(m_dir / "a.crp");
  // Sets the 4-byte memory field to all 0xff, the 4 TiB size named in the comment above.
  for (std::size_t i = 0; i < 4; ++i) crypt[kMemoryOffset + i] = '\xff';
  WriteFileBytes(m_dir / "a.crp", crypt);
  CFile file;
  ASSERT_TRUE(file.Open(m_dir / "a.crp", CFile::modeRead));
  OpenedCrypt opened;
  // Expected to fail as Damaged at opening, before any derivation is tried.
  EXPECT_EQ(OpenCrypt(file, kPassword, opened), OpenVerdict::Damaged);
}

// The vector of docs/format.md, produced with a fixed salt and nonce prefix.
TEST_F(StrongRoutinesTest, ReproducesTheDocumentedVector) {
  std::map<std::string, std::string> vector = DocumentedVectors();
  const VectorParameters vectorParameters;

  FileInfo info;
  info.name = "/home/user/abc.txt";
  info.length = 3;
  info.mode = 0644;
  info.mtimeSeconds = 1'700'000'000;
  info.mtimeNanoseconds = 123'456'789;
  const Parameters parameters = FreshParameters();
  const std::optional<Key> key = DeriveKey("password", parameters);
  ASSERT_TRUE(key);
  CFile target;
  ASSERT_TRUE(target.Open(m_dir / "v.crp", CFile::modeCreate | CFile::modeWrite));
  const std::string content = "abc";
  // The display name is the stored name, and the run must end Done for the vector to compare.
  ASSERT_EQ(EncryptStrong(*key, parameters, info, ReaderOf(content), info.name, target,
                          *m_desktop.NewProgressMeter()),
            RunEnd::Done);
  target.Close();
  const std::string crypt = ReadFileBytes(m_dir / "v.crp");

  EXPECT_EQ(vector["key"], Hex(key->data(), kKeyBytes));
  EXPECT_EQ(vector["header"], Hex(crypt.substr(0, kHeaderBytes)));
  EXPECT_EQ(vector["information tag"], Hex(crypt.substr(kHeaderBytes + kInfoBytes, kTagBytes)));
  // The data chunk is everything after the header and the sealed information chunk.
  EXPECT_EQ(vector["data chunk"], Hex(crypt.substr(kHeaderBytes + kSealedInfoBytes)));
  EXPECT_EQ(vector["crypt length"], std::to_string(crypt.size()));
  EXPECT_EQ(vector["crypt sha256"], Sha256Hex(crypt));
  // The vector crypt must also open with its own password and give "abc" back.
  EXPECT_EQ(Decrypt("v.crp", "password"), Outcome::Done);
  EXPECT_EQ(ReadFileBytes(m_dir / "out.bin"), content);
}

}  // namespace
}  // namespace quorvane::strong

namespace quorvane::strong {
namespace {

// A sparse original past 4 GiB, data at both ends and in a chunk past the 32-bit boundary: the
// lengths and offsets are 64-bit throughout, and the decrypted file stays sparse.
TEST(StrongLargeFile, SparseOriginalOverFourGiBRoundTrips) {
  // Without the fixture, the limits are set here and cleared at the end by hand.
  SetNewCryptLimits(Limits{1, 64});
  // In memory where there is room: the crypt alone is over 4 GiB of writes.
  test::TempDir dir(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
  // 2^32 + 3 chunks + 11 bytes: the length does not fit in 32 bits, and the last chunk is short.
  const std::uint64_t length = (std::uint64_t{1} << 32) + 3 * kChunkBytes + 11;
  const std::string head = RandomContent(100, 1), middle = RandomContent(300, 2),
                    tail = RandomContent(11, 3);
  // 150 of the 300 middle bytes lie below 2^32 and 150 above it.
  const std::uint64_t middleAt = (std::uint64_t{1} << 32) - 150;  // across the boundary
  {
    CFile original;
    ASSERT_TRUE(original.Open(dir / "big", CFile::modeCreate | CFile::modeWrite));
    // Writing only at these offsets leaves the gaps as holes, which read back as zeros.
    original.WriteAt(head.data(), head.size(), 0);
    original.WriteAt(middle.data(), middle.size(), middleAt);
    original.WriteAt(tail.data(), tail.size(), length - tail.size());
    original.Close();
  }
  test::ScriptedDesktop desktop;
  const Parameters parameters = FreshParameters();
  const std::optional<Key> key = DeriveKey("pw", parameters);
  ASSERT_TRUE(key);
  {
    CFile original, crypt;
    ASSERT_TRUE(original.Open(dir / "big", CFile::modeRead));
    ASSERT_TRUE(crypt.Open(dir / "big.crp", CFile::modeCreate | CFile::modeWrite));
    FileInfo info;
    info.name = dir / "big";
    info.length = original.GetLength();
    const PlainReader read = [&](std::uint64_t offset, unsigned char* buffer, std::size_t n) {
      // Each read must return all n bytes it was asked for, or the test fails inside the reader.
      ASSERT_EQ(original.ReadAt(buffer, n, offset), n);
    };
    ASSERT_EQ(
        EncryptStrong(*key, parameters, info, read, info.name, crypt, *desktop.NewProgressMeter()),
        RunEnd::Done);
    crypt.Close();
  }
  CFile crypt, out;
  ASSERT_TRUE(crypt.Open(dir / "big.crp", CFile::modeRead));
  // The crypt's length must still follow the content's length past 4 GiB.
  EXPECT_EQ(crypt.GetLength(), StrongCryptLength(length));
  // The original is removed before decrypting to free its space.
  CFile::Remove(dir / "big");
  OpenedCrypt opened;
  ASSERT_EQ(OpenCrypt(crypt, "pw", opened), OpenVerdict::Opened);
  EXPECT_EQ(opened.info.length, length);
  // Opened for reading as well, so its bytes can be checked once the run is done.
  ASSERT_TRUE(out.Open(dir / "back", CFile::modeCreate | CFile::modeReadWrite));
  ASSERT_EQ(DecryptStrong(opened, crypt, out, *desktop.NewProgressMeter()), RunEnd::Done);
  crypt.Close();
  CFile::Remove(dir / "big.crp");

  ASSERT_EQ(out.GetLength(), length);
  const auto bytesAt = [&](std::uint64_t offset, std::size_t n) {
    std::string bytes(n, '\0');
    EXPECT_EQ(out.ReadAt(bytes.data(), n, offset), n);
    return bytes;
  };
  EXPECT_EQ(bytesAt(0, head.size()), head);
  EXPECT_EQ(bytesAt(middleAt, middle.size()), middle);
  EXPECT_EQ(bytesAt(length - tail.size(), tail.size()), tail);
  // The 1000 bytes just before the middle data and just before the tail must be zeros from the
  // holes.
  EXPECT_EQ(bytesAt(middleAt - 1000, 1000), std::string(1000, '\0'));
  EXPECT_EQ(bytesAt(length - tail.size() - 1000, 1000), std::string(1000, '\0'));
  struct stat st {};
  ASSERT_EQ(fstat(out.Descriptor(), &st), 0);
  // Under 64 MiB of allocated blocks against a length past 4 GiB shows the holes were kept.
  EXPECT_LT(st.st_blocks * 512, 64 * 1024 * 1024) << "the decrypted file is not sparse";
  SetNewCryptLimits(std::nullopt);
}

}  // namespace
}  // namespace quorvane::strong

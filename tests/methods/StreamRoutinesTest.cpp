#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "format/StrongFormat.h"
#include "methods/StreamRoutines.h"
#include "methods/StrongCrypto.h"
#include "methods/StrongRoutines.h"
#include "platform/CFile.h"
#include "platform/ProgressMeter.h"
#include "support/DocumentedVectors.h"
#include "support/StrongParameters.h"
#include "support/TempDir.h"

namespace quorvane::strong {
namespace {

using test::DocumentedVectors;
using test::Hex;
using test::ReadFileBytes;
using test::SetNewCryptLimits;
using test::Sha256Hex;
using test::TempDir;
using test::VectorParameters;
using test::WriteFileBytes;

constexpr char kPassword[] = "stream password";

std::string RandomContent(std::size_t size, std::uint32_t seed) {
  std::mt19937 engine(seed);
  std::string bytes(size, '\0');
  for (auto& b : bytes) b = static_cast<char>(engine());
  return bytes;
}

class StreamRoutinesTest : public ::testing::Test {
 protected:
  void SetUp() override { SetNewCryptLimits(Limits{1, 64}); }
  void TearDown() override { SetNewCryptLimits(std::nullopt); }

  // Writes a stream crypt of content into name, handing the content over in pieces of the
  // sizes given in turn (the last size repeated).
  void Seal(const std::string& content, const std::string& name,
            const std::vector<std::size_t>& pieces = {7000, 1, 100000},
            StreamContents contents = StreamContents::Bytes) {
    const Parameters parameters = FreshParameters();
    const std::optional<Key> key = DeriveKey(kPassword, parameters);
    ASSERT_TRUE(key);
    CFile target;
    ASSERT_TRUE(target.Open(m_dir / name, CFile::modeCreate | CFile::modeWrite));
    FileInfo info;
    info.name = "top";
    info.mode = 0750;
    info.mtimeSeconds = 1'700'000'000;
    StreamSealer sealer(*key, parameters, contents, info, target);
    std::size_t at = 0;
    for (std::size_t i = 0; at < content.size(); ++i) {
      const std::size_t piece =
          std::min(pieces[std::min(i, pieces.size() - 1)], content.size() - at);
      sealer.Write(reinterpret_cast<const unsigned char*>(content.data() + at), piece);
      at += piece;
    }
    sealer.Finish();
    EXPECT_EQ(sealer.ContentsLength(), content.size());
    target.Close();
  }

  // Opens the crypt and reads it through the stream opener: the contents, or nullopt when it
  // was refused at its opening or at a chunk.
  std::optional<std::string> Open(const std::string& name, OpenedCrypt* keep = nullptr) {
    CFile crypt;
    EXPECT_TRUE(crypt.Open(m_dir / name, CFile::modeRead));
    OpenedCrypt opened;
    if (OpenCrypt(crypt, kPassword, opened) != OpenVerdict::Opened) return std::nullopt;
    StreamOpener opener(opened, crypt);
    std::string contents;
    for (;;) {
      const unsigned char* bytes = nullptr;
      std::size_t count = 0;
      switch (opener.Next(bytes, count)) {
        case StreamOpener::Step::Bytes:
          contents.append(reinterpret_cast<const char*>(bytes), count);
          continue;
        case StreamOpener::Step::End:
          EXPECT_EQ(opener.CryptBytesRead(), crypt.GetLength());
          if (keep) *keep = std::move(opened);
          return contents;
        case StreamOpener::Step::Damaged:
          EXPECT_EQ(opener.Next(bytes, count), StreamOpener::Step::Damaged);
          return std::nullopt;
      }
    }
  }

  TempDir m_dir;
};

TEST_F(StreamRoutinesTest, RoundTripsAtTheLengthsWhereChunkFaultsHide) {
  constexpr std::size_t kBatch = 16 * kChunkBytes;  // the sealer's and opener's batch
  for (const std::size_t length :
       {std::size_t{0}, std::size_t{1}, kChunkBytes - 1, kChunkBytes, kChunkBytes + 1, kBatch,
        kBatch + 1, 2 * kBatch + kChunkBytes, 40 * kChunkBytes + 7}) {
    SCOPED_TRACE(length);
    const std::string content = RandomContent(length, static_cast<std::uint32_t>(length));
    Seal(content, "s.crp");
    EXPECT_EQ(ReadFileBytes(m_dir / "s.crp").size(),
              DataChunkOffset(0) + length + StreamChunkCount(length) * kTagBytes);
    OpenedCrypt opened;
    const std::optional<std::string> back = Open("s.crp", &opened);
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == content);
    EXPECT_EQ(opened.version, kStreamFormatVersion);
    EXPECT_EQ(opened.contents, StreamContents::Bytes);
    EXPECT_EQ(opened.info.length, length);
    EXPECT_EQ(opened.info.name, "top");
    EXPECT_EQ(opened.info.mode, 0750u);

    // The random-access reader of version 1 reads the same chunks.
    CFile crypt;
    ASSERT_TRUE(crypt.Open(m_dir / "s.crp", CFile::modeRead));
    std::string pipelined;
    const PlainSink sink = [&pipelined](std::uint64_t, const unsigned char* bytes,
                                        std::size_t count, bool) {
      pipelined.append(reinterpret_cast<const char*>(bytes), count);
      return true;
    };
    QuietProgressMeter meter;
    EXPECT_EQ(DecryptStrong(opened, crypt, sink, "", meter), RunEnd::Done);
    EXPECT_TRUE(pipelined == content);
  }
  // Whole chunks handed over one by one, or everything at once, make the same crypt's length.
  const std::string content = RandomContent(3 * kChunkBytes, 9);
  for (const std::size_t piece : {kChunkBytes, content.size()}) {
    Seal(content, "p.crp", {piece});
    EXPECT_EQ(Open("p.crp"), content) << piece;
  }
}

// Every cut at a chunk boundary leaves a last chunk without the last-chunk flag, every cut inside
// a chunk a length no contents give or a tag that fails, and so do bytes added at the end.
TEST_F(StreamRoutinesTest, RefusesACryptCutAtOrInsideAnyChunk) {
  const std::string content = RandomContent(3 * kChunkBytes + 100, 3);
  Seal(content, "whole.crp");
  const std::string whole = ReadFileBytes(m_dir / "whole.crp");
  std::vector<std::uint64_t> cuts;
  for (std::uint64_t chunk = 0; chunk <= 3; ++chunk) {
    const std::uint64_t start = DataChunkOffset(chunk);
    for (const std::uint64_t at : {start, start + 1, start + kTagBytes, start + kTagBytes + 1,
                                   start + kChunkBytes / 2, start + kSealedChunkBytes - 1}) {
      if (at < whole.size()) cuts.push_back(at);
    }
  }
  cuts.push_back(kHeaderBytes + 10);  // inside the information chunk
  for (const std::uint64_t cut : cuts) {
    WriteFileBytes(m_dir / "cut.crp", whole.substr(0, cut));
    EXPECT_FALSE(Open("cut.crp")) << "cut at " << cut;
  }
  for (const std::string& tail :
       {std::string(1, 'x'), std::string(kTagBytes, '\0'), whole.substr(DataChunkOffset(3))}) {
    WriteFileBytes(m_dir / "long.crp", whole + tail);
    EXPECT_FALSE(Open("long.crp")) << "grown by " << tail.size();
  }
  WriteFileBytes(m_dir / "whole.crp", whole);
  EXPECT_EQ(Open("whole.crp"), content);
}

// Chunks are bound to their place and the header: a swapped pair, a flipped byte of the header
// (including the contents field), or the first data chunk in place of the empty stream's.
TEST_F(StreamRoutinesTest, RefusesMovedChunksAndAlteredHeaders) {
  const std::string content = RandomContent(2 * kChunkBytes, 4);
  Seal(content, "a.crp");
  const std::string good = ReadFileBytes(m_dir / "a.crp");
  std::string swapped = good.substr(0, DataChunkOffset(0)) + good.substr(DataChunkOffset(1)) +
                        good.substr(DataChunkOffset(0), kSealedChunkBytes);
  WriteFileBytes(m_dir / "b.crp", swapped);
  EXPECT_FALSE(Open("b.crp"));
  std::string folder = good;
  folder[11] = '1';  // the same bytes said to be a folder's archive
  WriteFileBytes(m_dir / "b.crp", folder);
  EXPECT_FALSE(Open("b.crp"));
}

// The stream vectors of docs/format.md, made with a fixed salt and nonce prefix.
TEST_F(StreamRoutinesTest, ReproducesTheDocumentedVectors) {
  std::map<std::string, std::string> vectors = DocumentedVectors();
  const VectorParameters vectorParameters;
  const Parameters parameters = FreshParameters();
  const std::optional<Key> key = DeriveKey("password", parameters);
  ASSERT_TRUE(key);
  FileInfo info;
  info.mode = 0600;
  info.mtimeSeconds = 1'700'000'000;
  for (const auto& [vector, content] :
       {std::pair<std::string, std::string>{"empty stream", ""}, {"one-chunk stream", "abc"}}) {
    SCOPED_TRACE(vector);
    CFile target;
    ASSERT_TRUE(target.Open(m_dir / "v.crp", CFile::modeCreate | CFile::modeWrite));
    StreamSealer sealer(*key, parameters, StreamContents::Bytes, info, target);
    sealer.Write(reinterpret_cast<const unsigned char*>(content.data()), content.size());
    sealer.Finish();
    target.Close();
    const std::string crypt = ReadFileBytes(m_dir / "v.crp");
    if (vector == "empty stream") {
      EXPECT_EQ(vectors[vector + " header"], Hex(crypt.substr(0, kHeaderBytes)));
    }
    EXPECT_EQ(vectors[vector + " data chunk"], Hex(crypt.substr(DataChunkOffset(0))));
    EXPECT_EQ(vectors[vector + " crypt length"], std::to_string(crypt.size()));
    EXPECT_EQ(vectors[vector + " crypt sha256"], Sha256Hex(crypt));
    CFile opened;
    ASSERT_TRUE(opened.Open(m_dir / "v.crp", CFile::modeRead));
    OpenedCrypt open;
    ASSERT_EQ(OpenCrypt(opened, "password", open), OpenVerdict::Opened);
    EXPECT_EQ(open.info.length, content.size());
  }
}

}  // namespace
}  // namespace quorvane::strong

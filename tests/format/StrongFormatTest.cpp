/*
 * Checks the Strong crypt format's pure helpers, first for the file form and then for the
 * version-2 stream form. The helpers covered are building and parsing the fixed-size header, its
 * saturating size field and range checks, the encoded file-info record, the arithmetic between
 * crypt length and contents length, and the nonce layout. Each test starts from a sound header
 * built by SampleParameters and SampleHeader. It changes one field or one length and expects a
 * specific HeaderVerdict or an empty optional, so each verdict is tied to that single change. The
 * classic CryptHeader reader also reads the same bytes, to show that a Strong header still parses
 * as an older crypt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "format/CryptHeader.h"
#include "format/PasswordSignature.h"
#include "format/StrongFormat.h"
#include "support/CryptBytes.h"

namespace quorvane::strong {
namespace {

using test::HeaderFromBytes;
using test::StrongCryptLength;

// Passes and memory sit inside the accepted ranges (1 to 16 passes, 8 to 1048576 KiB). Salt and
// nonce prefix count up from different start bytes, so a field read from the wrong place cannot
// compare equal after parsing.
Parameters SampleParameters() {
  Parameters p;
  p.passes = 3;
  p.memoryKiB = 262144;
  for (std::size_t i = 0; i < kSaltBytes; ++i) p.salt[i] = static_cast<unsigned char>(0xA0 + i);
  for (std::size_t i = 0; i < kNoncePrefixBytes; ++i) {
    p.noncePrefix[i] = static_cast<unsigned char>(0x10 + i);
  }
  return p;
}

// A whole header: the prefix and a key check of sixteen 0x5A bytes.
std::string SampleHeader(std::uint64_t length = 1234) {
  return BuildHeaderPrefix(length, SampleParameters()) + std::string(kTagBytes, '\x5A');
}

// Writes value little-endian into the four bytes from offset, in place. The caller must keep
// offset + 4 within bytes, since operator[] checks no bounds.
void PutLe32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(StrongHeader, KeepsTheClassicOuterShapeAndReadsBack) {
  const std::string header = SampleHeader(1234);
  ASSERT_EQ(header.size(), kHeaderBytes);
  // The four magic bytes are followed by the size field as eight lowercase hex digits (1234 =
  // 0x4d2, so 000004d2), then four more hex digits that the classic reader takes as the header
  // size.
  EXPECT_EQ(header.substr(0, 16), std::string("AX1\x05") + "000004d2004c");

  // The classic reader sees a crypt of method 5 with an empty name and the header's length.
  const CryptHeader classic = HeaderFromBytes(header);
  EXPECT_EQ(classic.Method(), 5);
  EXPECT_EQ(classic.HeaderSize(), static_cast<std::int32_t>(kHeaderBytes));
  EXPECT_EQ(classic.NameOffset(), static_cast<int>(kHeaderBytes));
  EXPECT_EQ(classic.OriginalName(), "");
  EXPECT_EQ(classic.OriginalSize(), 1234u);

  // ParseHeader must give back every field BuildHeaderPrefix wrote, and the key check must come
  // back unchanged from the last kTagBytes bytes.
  const ParsedHeader parsed = ParseHeader(header);
  ASSERT_EQ(parsed.verdict, HeaderVerdict::Sound);
  EXPECT_EQ(parsed.parameters.passes, 3u);
  EXPECT_EQ(parsed.parameters.memoryKiB, 262144u);
  EXPECT_EQ(parsed.parameters.salt, SampleParameters().salt);
  EXPECT_EQ(parsed.parameters.noncePrefix, SampleParameters().noncePrefix);
  Tag expectedCheck;
  expectedCheck.fill(0x5A);
  EXPECT_EQ(parsed.keyCheck, expectedCheck);
  EXPECT_EQ(parsed.sizeField, 1234u);
}

// Any length at or above 0xFFFFFFFF writes ffffffff, so the field is exact only below 4 GiB. For
// longer files the real length comes from the crypt's length through FileLengthForCrypt, tested
// below.
TEST(StrongHeader, SizeFieldSaturatesFromFourGiB) {
  const struct {
    std::uint64_t length;
    const char* text;
  } cases[] = {{0, "00000000"},
               {0xFFFFFFFEu, "fffffffe"},
               {0xFFFFFFFFu, "ffffffff"},
               {0x100000000u, "ffffffff"},
               {std::uint64_t{5} << 32, "ffffffff"}};
  for (const auto& c : cases) {
    // Bytes 4 to 11 hold the size field. The streamed length names the failing case.
    EXPECT_EQ(SampleHeader(c.length).substr(4, 8), c.text) << c.length;
  }
}

// Every field that is out of place or out of range; none of them may reach the key derivation.
TEST(StrongHeader, RefusesFieldsOutOfPlaceOrRange) {
  // Each case changes one copy of a sound header. A wrong magic or method means the bytes are no
  // Strong crypt at all (NotStrong), a version above the known ones is UnsupportedVersion, and
  // everything else, truncation included, is Damaged.
  const struct {
    const char* what;
    std::function<void(std::string&)> alter;
    HeaderVerdict verdict;
  } cases[] = {
      {"magic", [](std::string& h) { h[1] = 'Y'; }, HeaderVerdict::NotStrong},
      {"method", [](std::string& h) { h[3] = 2; }, HeaderVerdict::NotStrong},
      {"short", [](std::string& h) { h.resize(kHeaderBytes - 1); }, HeaderVerdict::Damaged},
      {"bare magic", [](std::string& h) { h.resize(4); }, HeaderVerdict::Damaged},
      {"size not hex", [](std::string& h) { h[5] = 'g'; }, HeaderVerdict::Damaged},
      {"size uppercase", [](std::string& h) { h[10] = 'D'; }, HeaderVerdict::Damaged},
      {"header size", [](std::string& h) { h[15] = 'd'; }, HeaderVerdict::Damaged},
      {"name offset", [](std::string& h) { h[16] = 75; }, HeaderVerdict::Damaged},
      {"lead byte", [](std::string& h) { h[kRecordOffset] = 1; }, HeaderVerdict::Damaged},
      {"version 0", [](std::string& h) { h[kVersionOffset] = 0; }, HeaderVerdict::Damaged},
      {"version 3", [](std::string& h) { h[kVersionOffset] = 3; },
       HeaderVerdict::UnsupportedVersion},
      {"kdf", [](std::string& h) { h[kKdfOffset] = 1; }, HeaderVerdict::Damaged},
      {"passes 0", [](std::string& h) { PutLe32(h, kPassesOffset, 0); }, HeaderVerdict::Damaged},
      {"passes 17", [](std::string& h) { PutLe32(h, kPassesOffset, 17); }, HeaderVerdict::Damaged},
      {"passes huge", [](std::string& h) { PutLe32(h, kPassesOffset, 0xFFFFFFFF); },
       HeaderVerdict::Damaged},
      {"memory 7 KiB", [](std::string& h) { PutLe32(h, kMemoryOffset, 7); },
       HeaderVerdict::Damaged},
      {"memory 1 GiB + 1 KiB", [](std::string& h) { PutLe32(h, kMemoryOffset, 1048577); },
       HeaderVerdict::Damaged},
      {"memory huge", [](std::string& h) { PutLe32(h, kMemoryOffset, 0xFFFFFFFF); },
       HeaderVerdict::Damaged},
  };
  for (const auto& c : cases) {
    std::string header = SampleHeader();
    c.alter(header);
    EXPECT_EQ(ParseHeader(header).verdict, c.verdict) << c.what;
  }
  // The bounds themselves are sound.
  for (const auto& [passes, memory] :
       {std::pair<std::uint32_t, std::uint32_t>{1, 8}, {16, 1048576}}) {
    // The lowest and highest accepted values, 1 pass with 8 KiB and 16 passes with 1048576 KiB,
    // must still parse. This pins both ends of each range next to the refused 0, 17, 7 and
    // 1048577.
    std::string header = SampleHeader();
    PutLe32(header, kPassesOffset, passes);
    PutLe32(header, kMemoryOffset, memory);
    EXPECT_EQ(ParseHeader(header).verdict, HeaderVerdict::Sound) << passes << " " << memory;
  }
}

// A classic signature never contains a 0 byte, and the slot of a Strong crypt starts with one,
// so no password opens a Strong crypt in a program that knows only the classic methods.
TEST(StrongHeader, NoClassicSignatureMatchesTheSlot) {
  // The Strong header as the classic reader sees it. Every one-byte password from 1 to 255 is
  // tried first.
  const CryptHeader header = HeaderFromBytes(SampleHeader());
  for (int c = 1; c < 256; ++c) {
    const std::string password(1, static_cast<char>(c));
    EXPECT_FALSE(SignatureMatches(header, MakePasswordSignature(password))) << c;
  }
  // A fixed seed gives the same 20000 passwords on every run, so a failing round can be replayed.
  // Bytes are drawn from 1 to 255, leaving out 0.
  std::mt19937 engine(15);
  std::uniform_int_distribution<int> length(1, 32);
  std::uniform_int_distribution<int> byte(1, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string password(static_cast<std::size_t>(length(engine)), '\0');
    for (auto& b : password) b = static_cast<char>(byte(engine));
    const std::string signature = MakePasswordSignature(password);
    // This assertion guards the premise of the comment above: a signature holding a 0 byte would
    // undo the slot argument.
    ASSERT_EQ(signature.find('\0'), std::string::npos);
    ASSERT_FALSE(SignatureMatches(header, signature)) << round;
  }
}

// The sample is built to break naive encoders: the name is not UTF-8 and holds a control byte, the
// length is past 2^32, the mode keeps its high bits and the time is negative. Each field must
// survive byte for byte in a record of exactly kInfoBytes.
TEST(StrongInfo, RoundTripsAndRefusesMalformedRecords) {
  FileInfo info;
  info.name = std::string("/tmp/r\xe9sum\xe9\x01.txt");  // not UTF-8, with a control byte
  info.length = (std::uint64_t{1} << 40) + 3;
  info.mode = 04755;
  info.mtimeSeconds = -86400;  // before 1970
  info.mtimeNanoseconds = 999'999'999;
  const std::optional<std::string> bytes = EncodeInfo(info);
  ASSERT_TRUE(bytes);
  ASSERT_EQ(bytes->size(), kInfoBytes);
  const std::optional<FileInfo> back = DecodeInfo(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, info.name);
  EXPECT_EQ(back->length, info.length);
  EXPECT_EQ(back->mode, info.mode);
  EXPECT_EQ(back->mtimeSeconds, info.mtimeSeconds);
  EXPECT_EQ(back->mtimeNanoseconds, info.mtimeNanoseconds);

  // A name of exactly kMaxNameBytes still encodes and decodes. One byte more makes EncodeInfo
  // return nullopt instead of cutting the name.
  info.name.assign(kMaxNameBytes, 'n');
  ASSERT_TRUE(EncodeInfo(info));
  EXPECT_EQ(DecodeInfo(*EncodeInfo(info))->name, info.name);
  info.name += 'n';
  EXPECT_FALSE(EncodeInfo(info));

  // Single-byte changes at fixed offsets of a good record, each labelled with the rule it breaks.
  // DecodeInfo must refuse every one, and also a record one byte short.
  const struct {
    const char* what;
    std::size_t offset;
    char value;
  } bad[] = {{"mode above 07777", 9, '\x10'},
             {"nanoseconds of a whole second", 23, '\x3c'},
             {"name length past the record", 25, '\x7f'},
             {"padding", kInfoBytes - 1, '\x01'}};
  for (const auto& c : bad) {
    std::string altered = *bytes;
    altered[c.offset] = c.value;
    EXPECT_FALSE(DecodeInfo(altered)) << c.what;
  }
  EXPECT_FALSE(DecodeInfo(bytes->substr(1)));
}

// The lengths cover empty, one byte, both sides of one chunk, many chunks with a tail, and a
// length past 2^32. For each, FileLengthForCrypt must invert the crypt length built from them.
TEST(StrongGeometry, CryptLengthAndFileLengthAgree) {
  for (const std::uint64_t length :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{kChunkBytes - 1},
        std::uint64_t{kChunkBytes}, std::uint64_t{kChunkBytes + 1},
        std::uint64_t{37 * kChunkBytes + 5}, (std::uint64_t{1} << 32) + 7}) {
    const std::uint64_t crypt = StrongCryptLength(length);
    EXPECT_EQ(crypt, kHeaderBytes + kSealedInfoBytes + length + DataChunkCount(length) * kTagBytes);
    EXPECT_EQ(FileLengthForCrypt(crypt), length) << length;
  }
  // A body that is no whole number of chunks, or a last chunk that is only a tag, holds no file.
  for (const std::uint64_t cut : {std::uint64_t{1}, std::uint64_t{kTagBytes}}) {
    EXPECT_FALSE(FileLengthForCrypt(StrongCryptLength(kChunkBytes) + cut)) << cut;
  }
  // One byte below the crypt of an empty file, and a length of zero, both give nullopt instead of
  // an underflowed length.
  EXPECT_FALSE(FileLengthForCrypt(StrongCryptLength(0) - 1));
  EXPECT_FALSE(FileLengthForCrypt(0));
}

// The nonce starts with the prefix. From byte 16 comes the chunk counter, little-endian (0x0102
// gives 02 01), with 0x80 in its last byte marking the final chunk.
TEST(StrongNonce, HoldsThePrefixTheCounterAndTheLastFlag) {
  const NoncePrefix prefix = SampleParameters().noncePrefix;
  const Nonce nonce = MakeNonce(prefix, ChunkCounter(0x0102, true));
  EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), nonce.begin()));
  const unsigned char counter[8] = {0x02, 0x01, 0, 0, 0, 0, 0, 0x80};
  EXPECT_TRUE(std::equal(std::begin(counter), std::end(counter), nonce.begin() + 16));
  // The final flag alone must change the nonce. The key check's counter must also differ from the
  // one a single-chunk body uses for its chunk 0.
  EXPECT_NE(MakeNonce(prefix, ChunkCounter(5, false)), MakeNonce(prefix, ChunkCounter(5, true)));
  EXPECT_NE(MakeNonce(prefix, kKeyCheckCounter), MakeNonce(prefix, ChunkCounter(0, true)));
}

}  // namespace
}  // namespace quorvane::strong

namespace quorvane::strong {
namespace {

// The stream form: version 2, the size field naming the contents, which no length changes.
TEST(StreamHeader, NamesItsContentsInTheSizeFieldAndRefusesOthers) {
  // Bytes and Folder write 00000000 and 00000001 into the size field whatever the stream's length.
  // Parsing reports the stream version, with sizeField equal to the enum value.
  for (const auto& [contents, text] : {std::pair{StreamContents::Bytes, "00000000"},
                                       std::pair{StreamContents::Folder, "00000001"}}) {
    const std::string header =
        BuildStreamHeaderPrefix(contents, SampleParameters()) + std::string(kTagBytes, '\x5A');
    ASSERT_EQ(header.size(), kHeaderBytes);
    EXPECT_EQ(header.substr(4, 8), text);
    EXPECT_EQ(HeaderVersion(header), kStreamFormatVersion);
    const ParsedHeader parsed = ParseHeader(header);
    ASSERT_EQ(parsed.verdict, HeaderVerdict::Sound);
    EXPECT_EQ(parsed.version, kStreamFormatVersion);
    EXPECT_EQ(parsed.sizeField, static_cast<std::uint32_t>(contents));
  }
  // Setting index 11, the last size digit, to '2' names a contents kind with no enum value, and
  // ParseHeader calls that Damaged.
  std::string unknown =
      BuildStreamHeaderPrefix(StreamContents::Folder, SampleParameters()) + std::string(16, '\0');
  unknown[11] = '2';
  EXPECT_EQ(ParseHeader(unknown).verdict, HeaderVerdict::Damaged);
  // A header from BuildHeaderPrefix still reports the file form's version, so the two builders
  // never mix up their versions.
  EXPECT_EQ(ParseHeader(SampleHeader()).version, kFormatVersion);
}

// At least one data chunk, the last 1 to 65536 bytes long, or the one empty chunk of an empty
// stream; a cut at or inside a chunk, or trailing bytes, give another length or none.
TEST(StreamGeometry, CryptLengthAndContentsLengthAgree) {
  // A stream crypt is everything before the first data chunk, then the contents, then one tag per
  // chunk. No contents length is stored, so StreamLengthForCrypt must infer it from this total
  // alone.
  const auto cryptOf = [](std::uint64_t length) {
    return DataChunkOffset(0) + length + StreamChunkCount(length) * kTagBytes;
  };
  // StreamChunkCount rounds up, but never below one: both 0 and kChunkBytes need one chunk, while
  // kChunkBytes + 1 needs two.
  EXPECT_EQ(StreamChunkCount(0), 1u);
  EXPECT_EQ(StreamChunkCount(kChunkBytes), 1u);
  EXPECT_EQ(StreamChunkCount(kChunkBytes + 1), 2u);
  for (const std::uint64_t length :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{kChunkBytes - 1},
        std::uint64_t{kChunkBytes}, std::uint64_t{kChunkBytes + 1},
        std::uint64_t{37 * kChunkBytes + 5}, (std::uint64_t{1} << 32) + 7}) {
    EXPECT_EQ(StreamLengthForCrypt(cryptOf(length)), length) << length;
  }
  // No data chunk at all, a piece of a tag, or a tag alone after a full chunk.
  EXPECT_FALSE(StreamLengthForCrypt(DataChunkOffset(0)));
  EXPECT_FALSE(StreamLengthForCrypt(DataChunkOffset(0) + kTagBytes - 1));
  EXPECT_FALSE(StreamLengthForCrypt(cryptOf(kChunkBytes) + kTagBytes));
  EXPECT_FALSE(StreamLengthForCrypt(cryptOf(kChunkBytes) + 1));
  EXPECT_FALSE(StreamLengthForCrypt(0));
}

}  // namespace
}  // namespace quorvane::strong

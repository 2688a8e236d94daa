/*
 * Builds and checks the fixed 76-byte header of a Strong crypt, encodes its information record,
 * and converts between file lengths, chunk counts and chunk offsets. BuildPrefix writes the header
 * up to the key check. ParseHeader checks a header field by field and fills ParsedHeader only when
 * every check passes; otherwise the verdict stays Damaged. MakeNonce and ChunkCounter derive each
 * chunk's nonce from the prefix and the chunk number. Numbers are little-endian, except the size
 * and header-size fields, which are lowercase hex text.
 */
#include "format/StrongFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace quorvane::strong {

namespace {

void PutLe(std::string& out, std::uint64_t value, std::size_t bytes) {
  // Writes the lowest bytes of value, least significant first; any higher bytes are dropped.
  for (std::size_t i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLe(std::string_view in, std::size_t offset, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    value |= std::uint64_t{static_cast<unsigned char>(in[offset + i])} << (8 * i);
  }
  return value;
}

std::string LowerHex(std::uint32_t value, int width) {
  char text[16];
  // The width pads with zeros: 300 with width 8 gives "0000012c".
  std::snprintf(text, sizeof text, "%0*x", width, static_cast<unsigned>(value));
  return text;
}

template <std::size_t N>
void CopyOut(std::string_view in, std::size_t offset, std::array<unsigned char, N>& out) {
  std::memcpy(out.data(), in.data() + offset, N);
}

std::string BuildPrefix(unsigned char version, std::uint32_t sizeField,
                        const Parameters& parameters) {
  std::string header;
  header.reserve(kHeaderBytes);
  header += "AX1";
  header += static_cast<char>(kMethodByte);
  header += LowerHex(sizeField, 8);
  header += LowerHex(static_cast<std::uint32_t>(kHeaderBytes), 4);
  header += static_cast<char>(kHeaderBytes);  // the name offset: the name field is empty
  header += '\0';
  header += static_cast<char>(version);
  header += static_cast<char>(kKdfArgon2id);
  PutLe(header, parameters.passes, 4);
  PutLe(header, parameters.memoryKiB, 4);
  header.append(reinterpret_cast<const char*>(parameters.salt.data()), kSaltBytes);
  header.append(reinterpret_cast<const char*>(parameters.noncePrefix.data()), kNoncePrefixBytes);
  return header;
}

}  // namespace

std::uint32_t SizeFieldFor(std::uint64_t originalLength) {
  // Lengths of 4 GiB and more clamp to 0xFFFFFFFF, so this field alone cannot tell such lengths
  // apart.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(originalLength, 0xFFFFFFFFu));
}

std::string BuildHeaderPrefix(std::uint64_t originalLength, const Parameters& parameters) {
  return BuildPrefix(kFormatVersion, SizeFieldFor(originalLength), parameters);
}

std::string BuildStreamHeaderPrefix(StreamContents contents, const Parameters& parameters) {
  return BuildPrefix(kStreamFormatVersion, static_cast<std::uint32_t>(contents), parameters);
}

unsigned char HeaderVersion(std::string_view bytes) {
  // Returns 0 when the record byte is not 0, and ParseHeader treats that as damaged.
  if (bytes.size() <= kVersionOffset || bytes[kRecordOffset] != '\0') return 0;
  return static_cast<unsigned char>(bytes[kVersionOffset]);
}

ParsedHeader ParseHeader(std::string_view bytes) {
  ParsedHeader parsed;
  if (bytes.size() < 4 || bytes.substr(0, 3) != "AX1" ||
      static_cast<unsigned char>(bytes[3]) != kMethodByte) {
    parsed.verdict = HeaderVerdict::NotStrong;
    return parsed;
  }
  // A header too short to hold the version stays Damaged by default.
  if (bytes.size() < kVersionOffset + 1) return parsed;
  // The version is judged before the rest, so a later format is named as such.
  const unsigned char version = HeaderVersion(bytes);
  if (version > kStreamFormatVersion) {
    parsed.verdict = HeaderVerdict::UnsupportedVersion;
    return parsed;
  }
  // A known version with a truncated header is Damaged.
  if (bytes.size() < kHeaderBytes) return parsed;

  const std::string_view sizeText = bytes.substr(4, 8);
  const bool hexDigits = std::all_of(sizeText.begin(), sizeText.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
  });
  // The header-size text must read "004c" and the name-offset byte must be 76; version 0 means the
  // record byte was not 0.
  if (!hexDigits || bytes.substr(12, 4) != LowerHex(kHeaderBytes, 4) ||
      static_cast<unsigned char>(bytes[16]) != kHeaderBytes || version == 0 ||
      static_cast<unsigned char>(bytes[kKdfOffset]) != kKdfArgon2id) {
    return parsed;
  }
  // Eight hex digits, already checked, fit in 32 bits, so stoul cannot throw here.
  const auto sizeField = static_cast<std::uint32_t>(std::stoul(std::string(sizeText), nullptr, 16));
  if (version == kStreamFormatVersion &&
      sizeField > static_cast<std::uint32_t>(StreamContents::Folder)) {
    return parsed;
  }
  const auto passes = static_cast<std::uint32_t>(GetLe(bytes, kPassesOffset, 4));
  const auto memoryKiB = static_cast<std::uint32_t>(GetLe(bytes, kMemoryOffset, 4));
  if (passes < kMinPasses || passes > kMaxPasses || memoryKiB < kMinMemoryKiB ||
      memoryKiB > kMaxMemoryKiB) {
    return parsed;
  }
  parsed.parameters.passes = passes;
  parsed.parameters.memoryKiB = memoryKiB;
  CopyOut(bytes, kSaltOffset, parsed.parameters.salt);
  CopyOut(bytes, kNoncePrefixOffset, parsed.parameters.noncePrefix);
  CopyOut(bytes, kKeyCheckOffset, parsed.keyCheck);
  parsed.sizeField = sizeField;
  parsed.version = version;
  parsed.verdict = HeaderVerdict::Sound;
  return parsed;
}

Nonce MakeNonce(const NoncePrefix& prefix, std::uint64_t counter) {
  Nonce nonce{};
  std::copy(prefix.begin(), prefix.end(), nonce.begin());
  // The counter fills the last 8 nonce bytes, little-endian, after the 16-byte prefix.
  for (std::size_t i = 0; i < 8; ++i) {
    nonce[kNoncePrefixBytes + i] = static_cast<unsigned char>((counter >> (8 * i)) & 0xFF);
  }
  return nonce;
}

std::uint64_t ChunkCounter(std::uint64_t chunkNumber, bool last) {
  // Chunk 3 as the last chunk gives 0x8000000000000003.
  return chunkNumber | (last ? kFinalFlag : 0);
}

std::optional<std::string> EncodeInfo(const FileInfo& info) {
  if (info.name.size() > kMaxNameBytes) return std::nullopt;
  std::string out;
  out.reserve(kInfoBytes);
  PutLe(out, info.length, 8);
  // Only the permission bits 07777 are kept; the file-type bits are dropped.
  PutLe(out, info.mode & 07777u, 4);
  PutLe(out, static_cast<std::uint64_t>(info.mtimeSeconds), 8);
  PutLe(out, info.mtimeNanoseconds, 4);
  PutLe(out, info.name.size(), 2);
  out += info.name;
  // Zero padding brings every record to kInfoBytes, so every information chunk has the same length
  // whatever the name.
  out.resize(kInfoBytes, '\0');
  return out;
}

std::optional<FileInfo> DecodeInfo(std::string_view bytes) {
  if (bytes.size() != kInfoBytes) return std::nullopt;
  FileInfo info;
  info.length = GetLe(bytes, 0, 8);
  info.mode = static_cast<std::uint32_t>(GetLe(bytes, 8, 4));
  info.mtimeSeconds = static_cast<std::int64_t>(GetLe(bytes, 12, 8));
  info.mtimeNanoseconds = static_cast<std::uint32_t>(GetLe(bytes, 20, 4));
  const auto nameLength = static_cast<std::size_t>(GetLe(bytes, 24, 2));
  // These checks mirror EncodeInfo: the mode is within 07777, the nanoseconds are below one
  // second, and the name fits in the record.
  if (info.mode > 07777u || info.mtimeNanoseconds >= 1'000'000'000u || nameLength > kMaxNameBytes) {
    return std::nullopt;
  }
  info.name.assign(bytes.substr(kInfoFixedBytes, nameLength));
  const std::string_view padding = bytes.substr(kInfoFixedBytes + nameLength);
  // Nonzero padding is refused, so a well-formed record has exactly one encoding.
  if (std::any_of(padding.begin(), padding.end(), [](char c) { return c != '\0'; })) {
    return std::nullopt;
  }
  return info;
}

std::uint64_t DataChunkCount(std::uint64_t fileLength) {
  // Rounds up: 65536 gives 1, 65537 gives 2, and 0 gives 0.
  return fileLength / kChunkBytes + (fileLength % kChunkBytes != 0 ? 1 : 0);
}

std::optional<std::uint64_t> FileLengthForCrypt(std::uint64_t cryptLength) {
  if (cryptLength < kHeaderBytes + kSealedInfoBytes) return std::nullopt;
  const std::uint64_t data = cryptLength - kHeaderBytes - kSealedInfoBytes;
  const std::uint64_t full = data / kSealedChunkBytes;
  const std::uint64_t rest = data % kSealedChunkBytes;
  // For one full chunk plus 100 plain bytes, data is 65552 + 116, so full is 1, rest is 116, and
  // the length is 65636.
  if (rest == 0) return full * kChunkBytes;
  if (rest <= kTagBytes) return std::nullopt;  // a chunk needs a byte besides its tag
  return full * kChunkBytes + (rest - kTagBytes);
}

std::uint64_t DataChunkOffset(std::uint64_t chunkNumber) {
  // Data chunks start right after the header and the sealed information chunk, at 76 + 4624 =
  // 4700.
  return kHeaderBytes + kSealedInfoBytes + chunkNumber * kSealedChunkBytes;
}

std::uint64_t StreamChunkCount(std::uint64_t contentsLength) {
  return std::max<std::uint64_t>(1, DataChunkCount(contentsLength));
}

std::optional<std::uint64_t> StreamLengthForCrypt(std::uint64_t cryptLength) {
  // Besides the one empty chunk of an empty stream, the lengths are those of version 1 with at
  // least one data chunk.
  if (cryptLength == DataChunkOffset(0) + kTagBytes) return 0;
  const std::optional<std::uint64_t> length = FileLengthForCrypt(cryptLength);
  // Otherwise a length of 0 would mean no data chunk, and a stream crypt always has at least one.
  if (!length || *length == 0) return std::nullopt;
  return length;
}

}  // namespace quorvane::strong

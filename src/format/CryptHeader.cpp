/*
 * Builds and reads the crypt header: a fixed 17-byte part (magic, method byte, hex original size,
 * hex header size, name-offset byte), then the signature, then the original name. Reading takes
 * the first 16 bytes, uses their header-size field to read the whole header, and CryptHeader
 * parses fields on demand from the two buffers, clamping each slice to the bytes actually read.
 * The probe tests and HeaderIsDecryptable decide whether a file is a crypt and whether its header
 * can be decrypted.
 */
#include "format/CryptHeader.h"

#include <algorithm>
#include <cstdio>

#include "format/CryptMethod.h"
#include "platform/CFile.h"

namespace quorvane {

namespace {

// The name-offset byte lies just past the first 16 bytes, so it is read from the full header
// bytes.
constexpr std::size_t kNameOffsetPosition = 16;
// The name offset byte is read back as a signed byte, so a larger offset would be misread.
constexpr std::size_t kMaxNameOffset = kCryptFixedPart + kMaxSignatureLength;

std::string LowerHex(std::uint32_t value, int width) {
  char text[16];
  // This writes lowercase hex zero-padded to width digits: 1000 at width 8 gives "000003e8". Eight
  // digits plus the terminator fit in the buffer.
  std::snprintf(text, sizeof text, "%0*x", width, static_cast<unsigned>(value));
  return text;
}

int SignedByte(unsigned char byte) {
  // Bytes from 0x80 up read as negative, so 0xF0 becomes -16.
  return static_cast<signed char>(byte);
}

}  // namespace

std::optional<std::string> BuildCryptHeader(std::string_view originalName,
                                            std::uint32_t originalSize, std::string_view signature,
                                            std::string_view methodName) {
  // For example, a 20-byte signature and the name "a.txt" give a name offset of 37 and a header
  // size of 42.
  const std::size_t nameOffset = kCryptFixedPart + signature.size();
  const std::size_t headerSize = nameOffset + originalName.size();
  if (headerSize > kMaxCryptHeaderSize || nameOffset > kMaxNameOffset) return std::nullopt;

  std::string header;
  header.reserve(headerSize);
  header += "AX1";
  // A method name that matches no method yields 0 here.
  header += static_cast<char>(MethodNumberFromName(methodName));
  header += LowerHex(originalSize, 8);
  header += LowerHex(static_cast<std::uint32_t>(headerSize), 4);
  // The check above keeps the offset at most 127, so it reads back as a non-negative signed byte.
  header += static_cast<char>(nameOffset);
  header += signature;
  header += originalName;
  return header;
}

std::string ClampedSlice(std::string_view bytes, std::int64_t start, std::int64_t count) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  start = std::max<std::int64_t>(start, 0);
  if (start >= size || count <= 0) return {};
  // For example, a size of 10, start 8 and count 5 give min(5, 2) = 2 bytes.
  const std::int64_t length = std::min(count, size - start);
  return std::string(
      bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length)));
}

CryptHeader::CryptHeader(const std::array<unsigned char, kCryptFirstBytes>& firstBytes,
                         std::string bytes)
    : m_firstBytes(firstBytes), m_bytes(std::move(bytes)) {}

int CryptHeader::Method() const {
  return SignedByte(m_firstBytes[3]);
}

std::uint32_t CryptHeader::OriginalSize() const {
  return ParseHexUnsigned(
      std::string_view(reinterpret_cast<const char*>(m_firstBytes.data()) + 4, 8));
}

std::int32_t CryptHeader::HeaderSize() const {
  return ParseHexSigned(
      std::string_view(reinterpret_cast<const char*>(m_firstBytes.data()) + 12, 4));
}

int CryptHeader::NameOffset() const {
  // A header cut short before offset 16 has no name offset; its name is then empty.
  if (m_bytes.size() <= kNameOffsetPosition) return static_cast<int>(m_bytes.size());
  return SignedByte(static_cast<unsigned char>(m_bytes[kNameOffsetPosition]));
}

std::string CryptHeader::OriginalName() const {
  const std::int64_t start = NameOffset();
  // The count is the whole length, so the slice runs to the end of the bytes read.
  return ClampedSlice(m_bytes, start, static_cast<std::int64_t>(m_bytes.size()));
}

std::string CryptHeader::StoredSignature() const {
  // A negative name offset (a byte of 0x80 or more) or one below 17 makes the length at most 0,
  // and the signature empty.
  const std::int64_t length = std::int64_t{NameOffset()} - std::int64_t{kCryptFixedPart};
  if (length <= 0) return {};
  return ClampedSlice(m_bytes, kCryptFixedPart, length);
}

CryptHeader ReadCryptHeader(CFile& file) {
  // Zero-filling means a file shorter than 16 bytes leaves zeros in the fields it did not reach.
  std::array<unsigned char, kCryptFirstBytes> first{};
  file.SeekToBegin();
  file.Read(first.data(), first.size());

  // The probe only serves to parse the header size out of the first bytes.
  CryptHeader probe(first, {});
  const std::int32_t headerSize = probe.HeaderSize();
  std::string bytes;
  // Reading again from offset 0 puts the first 16 bytes into the header bytes too, so the offsets
  // stay those of the file.
  file.SeekToBegin();
  if (headerSize > 0) {
    // Never ask for more than the file holds: a corrupt size field must not cost memory.
    const std::uint64_t wanted =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(headerSize), file.GetLength());
    bytes.resize(static_cast<std::size_t>(wanted));
    // The string shrinks to the count Read reports, so a short file leaves fewer bytes than the
    // header size, which HeaderIsDecryptable then refuses.
    bytes.resize(file.Read(bytes.data(), bytes.size()));
  }
  return CryptHeader(first, std::move(bytes));
}

bool IsCryptProbe(const std::array<unsigned char, 4>& firstFour) {
  return firstFour[0] == 'A' && firstFour[1] == 'X' && firstFour[2] == '1' &&
         FindMethod(SignedByte(firstFour[3])) != nullptr;
}

bool HasCryptMagic(const std::array<char, 3>& firstThree) {
  // Any version digit is accepted here, unlike the dispatch's test, which wants "AX1" exactly.
  return firstThree[0] == 'A' && firstThree[1] == 'X' && firstThree[2] >= '1' &&
         firstThree[2] <= '9';
}

bool HeaderIsDecryptable(const CryptHeader& header, std::uint64_t cryptLength) {
  constexpr std::int64_t kSmallestHeader = kCryptFixedPart + 1;
  const std::int64_t headerSize = header.HeaderSize();
  if (headerSize < kSmallestHeader || static_cast<std::uint64_t>(headerSize) > cryptLength) {
    return false;
  }
  // The whole header must have been read, not just part of it.
  if (header.Bytes().size() != static_cast<std::size_t>(headerSize)) return false;
  const int nameOffset = header.NameOffset();
  // An offset of at least 18 leaves at least one signature byte.
  if (nameOffset < kSmallestHeader || nameOffset > headerSize) return false;
  // Method 0 (a name that matched no method) has a Quick body.
  const MethodEntry* method = FindMethod(header.Method());
  return header.Method() == MethodNone ||
         (method && method->decryptable && method->format == CryptFormatKind::Classic);
}

}  // namespace quorvane

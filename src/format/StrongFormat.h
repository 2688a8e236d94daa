#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The layout of a Strong crypt (method byte 5). docs/format.md describes it byte for byte.
//
// The header keeps the classic outer shape: "AX1", the method byte, 8 hex digits of the
// original's length (ffffffff from 4 GiB on), 4 hex digits of the header size, the name offset.
// Where a classic crypt holds its password signature, a Strong crypt holds a record that starts
// with a 0 byte (no classic signature contains one): format version, key derivation and its
// parameters, salt, nonce prefix and a key check. The name field is empty. The body is a
// sequence of XChaCha20-Poly1305 chunks: first the file's information (name, length, mode,
// modification time) in a chunk of its own, then the file's bytes in chunks of 64 KiB. Each
// chunk's nonce holds its number and whether it is the last; the whole header is its associated
// data.
//
// Format version 2, the stream form, holds contents whose length is known only at their end
// (standard input, a folder's archive): its size field says what the contents are instead of
// how long they are, its information chunk records no length, and it always has at least one
// data chunk, so the last-chunk flag of its last chunk proves where the contents end.
namespace quorvane::strong {

inline constexpr unsigned char kMethodByte = 5;
inline constexpr unsigned char kFormatVersion = 1;
inline constexpr unsigned char kStreamFormatVersion = 2;

// What a stream crypt holds: its header's size field, in version 2.
enum class StreamContents : std::uint32_t {
  Bytes = 0,   // the bytes of a stream (standard input)
  Folder = 1,  // a folder as a POSIX pax archive
};
inline constexpr unsigned char kKdfArgon2id = 2;  // libsodium's ARGON2ID13

inline constexpr std::size_t kSaltBytes = 16;
inline constexpr std::size_t kNoncePrefixBytes = 16;
inline constexpr std::size_t kNonceBytes = 24;
inline constexpr std::size_t kTagBytes = 16;
inline constexpr std::size_t kKeyBytes = 32;

// Offsets inside the header.
inline constexpr std::size_t kRecordOffset = 17;
inline constexpr std::size_t kVersionOffset = 18;
inline constexpr std::size_t kKdfOffset = 19;
inline constexpr std::size_t kPassesOffset = 20;  // u32 little-endian
inline constexpr std::size_t kMemoryOffset = 24;  // u32 little-endian, KiB
inline constexpr std::size_t kSaltOffset = 28;
inline constexpr std::size_t kNoncePrefixOffset = 44;
inline constexpr std::size_t kKeyCheckOffset = 60;  // tag over the header before it
inline constexpr std::size_t kHeaderBytes = 76;

// The key derivation's bounds. A header outside them is damaged, refused before anything is
// allocated.
inline constexpr std::uint32_t kMinPasses = 1;
inline constexpr std::uint32_t kMaxPasses = 16;
inline constexpr std::uint32_t kMinMemoryKiB = 8;
inline constexpr std::uint32_t kMaxMemoryKiB = 1024 * 1024;  // 1 GiB

// The body.
inline constexpr std::size_t kInfoBytes = 4608;  // plaintext of the information chunk
inline constexpr std::size_t kInfoFixedBytes = 26;
inline constexpr std::size_t kMaxNameBytes = kInfoBytes - kInfoFixedBytes;
inline constexpr std::size_t kChunkBytes = 65536;  // plaintext of each data chunk
inline constexpr std::size_t kSealedInfoBytes = kInfoBytes + kTagBytes;
inline constexpr std::size_t kSealedChunkBytes = kChunkBytes + kTagBytes;
// The nonce counter of the key check; chunk counters never reach it.
inline constexpr std::uint64_t kKeyCheckCounter = ~std::uint64_t{0};
inline constexpr std::uint64_t kFinalFlag = std::uint64_t{1} << 63;

using Salt = std::array<unsigned char, kSaltBytes>;
using NoncePrefix = std::array<unsigned char, kNoncePrefixBytes>;
using Tag = std::array<unsigned char, kTagBytes>;
using Nonce = std::array<unsigned char, kNonceBytes>;

// What the header records for the key derivation and the chunks.
struct Parameters {
  std::uint32_t passes = 0;
  std::uint32_t memoryKiB = 0;
  Salt salt{};
  NoncePrefix noncePrefix{};
};

// The header without its key check (kKeyCheckOffset bytes): the associated data of the check.
std::string BuildHeaderPrefix(std::uint64_t originalLength, const Parameters& parameters);
// The same for a stream crypt (version 2) of these contents.
std::string BuildStreamHeaderPrefix(StreamContents contents, const Parameters& parameters);

enum class HeaderVerdict {
  Sound,
  NotStrong,           // not "AX1" with method byte 5
  UnsupportedVersion,  // a format version this program does not know
  Damaged,             // fields out of place or out of range
};

struct ParsedHeader {
  HeaderVerdict verdict = HeaderVerdict::Damaged;
  unsigned char version = 0;  // kFormatVersion or kStreamFormatVersion
  Parameters parameters;
  Tag keyCheck{};
  std::uint32_t sizeField = 0;  // the original-size field; in version 2 the StreamContents
};

// The format version a Strong header (at least kVersionOffset + 1 bytes) names, 0 for none.
unsigned char HeaderVersion(std::string_view headerBytes);

// Checks every field of a header (the bytes read from the start of a crypt, at least
// kHeaderBytes of them for a sound one) without allocating anything on its word. Both versions
// are sound; a version 2 header only with a known StreamContents in its size field.
ParsedHeader ParseHeader(std::string_view headerBytes);

// The original-size field's value for a file of this length.
std::uint32_t SizeFieldFor(std::uint64_t originalLength);

// The nonce of a chunk (counter = number, with kFinalFlag on the last) or of the key check.
Nonce MakeNonce(const NoncePrefix& prefix, std::uint64_t counter);
std::uint64_t ChunkCounter(std::uint64_t chunkNumber, bool last);

// What the information chunk carries.
struct FileInfo {
  std::string name;  // as the file was opened for encryption; a folder's own name; none for a
                     // stream
  std::uint64_t length = 0;  // 0 in a stream crypt, which records no length
  std::uint32_t mode = 0;    // permission bits (07777)
  std::int64_t mtimeSeconds = 0;
  std::uint32_t mtimeNanoseconds = 0;
};

// The information chunk's plaintext (kInfoBytes), nullopt when the name is too long.
std::optional<std::string> EncodeInfo(const FileInfo& info);
// nullopt when the bytes are not a well-formed information record.
std::optional<FileInfo> DecodeInfo(std::string_view bytes);

// The number of data chunks for a file of this length (0 for an empty file).
std::uint64_t DataChunkCount(std::uint64_t fileLength);
// The file length a crypt of this length holds, nullopt when no file gives that length.
std::optional<std::uint64_t> FileLengthForCrypt(std::uint64_t cryptLength);
// Where data chunk n (0-based) starts in the crypt.
std::uint64_t DataChunkOffset(std::uint64_t chunkNumber);

// A stream crypt's data chunks for contents of this length: at least one (an empty stream has
// one empty chunk).
std::uint64_t StreamChunkCount(std::uint64_t contentsLength);
// The contents' length a stream crypt of this length holds, nullopt when no contents give it.
std::optional<std::uint64_t> StreamLengthForCrypt(std::uint64_t cryptLength);

}  // namespace quorvane::strong

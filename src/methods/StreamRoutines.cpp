/*
 * Writes and reads stream crypts in batches of chunks. StreamSealer writes the header and the
 * sealed information chunk as soon as it is built. It then buffers contents and seals a full batch
 * only once more bytes arrive, so that Finish can flag the final chunk as last. StreamOpener reads
 * a batch of sealed chunks at once and verifies each one, then hands the plaintext out one chunk
 * per Next call. Data chunks are numbered from 1, and every chunk is opened against the whole
 * header, key check included.
 */
#include "methods/StreamRoutines.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/CFile.h"

namespace quorvane::strong {

namespace {

// Chunks sealed or opened per write or read of the crypt.
constexpr std::size_t kStreamBatchChunks = 16;
constexpr std::size_t kPlainBatchBytes = kStreamBatchChunks * kChunkBytes;
constexpr std::size_t kSealedBatchBytes = kStreamBatchChunks * kSealedChunkBytes;

// The bytes start uninitialised; the sealer and opener only use bytes they have filled.
std::unique_ptr<unsigned char[]> NewBuffer(std::size_t bytes) {
  return std::make_unique_for_overwrite<unsigned char[]>(bytes);
}

}  // namespace

StreamSealer::StreamSealer(const Key& key, const Parameters& parameters, StreamContents contents,
                           const FileInfo& info, CFile& target)
    : m_subkey(ChunkSubkey(key, parameters.noncePrefix)),
      m_header(BuildStreamHeaderPrefix(contents, parameters)),
      m_cipher(m_subkey),
      m_target(target),
      m_plain(NewBuffer(kPlainBatchBytes)),
      m_sealed(NewBuffer(kSealedBatchBytes)) {
  FileInfo recorded = info;
  recorded.length = 0;  // a stream crypt records no length
  std::optional<std::string> infoBytes = EncodeInfo(recorded);
  // EncodeInfo gives nullopt when the info does not fit, which ends construction before anything
  // is written to the target.
  if (!infoBytes) throw std::length_error("name too long for a Strong crypt");
  // The key check is computed over the header prefix and then appended, so every chunk is sealed
  // against the full header.
  const Tag keyCheck = MakeKeyCheck(m_cipher, m_header);
  m_header.append(reinterpret_cast<const char*>(keyCheck.data()), keyCheck.size());

  std::string sealedInfo = std::move(*infoBytes);
  // This leaves room for the tag: Seal encrypts the first kInfoBytes in place and puts the tag
  // right after them.
  sealedInfo.resize(kSealedInfoBytes);
  auto* infoData = reinterpret_cast<unsigned char*>(sealedInfo.data());
  // Never the last chunk: a data chunk always follows.
  m_cipher.Seal(ChunkCounter(0, false), m_header, infoData, kInfoBytes, infoData,
                infoData + kInfoBytes);
  m_target.Write(m_header.data(), m_header.size());
  m_target.Write(sealedInfo.data(), sealedInfo.size());
}

StreamSealer::~StreamSealer() = default;

void StreamSealer::Write(const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    // The chunks held are sealed only once more contents come after them.
    if (m_held == kPlainBatchBytes) SealHeld(false);
    // For example, with 1000 bytes free and count 2500, 1000 are taken. The next pass finds the
    // batch full and seals it as not last, and then buffers the remaining 1500.
    const std::size_t taken = std::min(count, kPlainBatchBytes - m_held);
    std::memcpy(m_plain.get() + m_held, bytes, taken);
    m_held += taken;
    m_length += taken;
    bytes += taken;
    count -= taken;
  }
}

void StreamSealer::Finish() {
  if (m_finished) return;
  SealHeld(true);
  m_finished = true;
}

void StreamSealer::SealHeld(bool last) {
  // An empty stream still has its one (empty) last chunk.
  const std::size_t chunks = std::max<std::size_t>(1, (m_held + kChunkBytes - 1) / kChunkBytes);
  std::size_t sealedBytes = 0;
  for (std::size_t i = 0; i < chunks; ++i) {
    // Only the final held chunk is short: with m_held of two and a half chunks, chunks is 3 and
    // the third seals half a chunk.
    const std::size_t plain = std::min(kChunkBytes, m_held - i * kChunkBytes);
    unsigned char* sealed = m_sealed.get() + sealedBytes;
    // Data chunk n has counter n + 1: the information chunk is number 0.
    const std::uint64_t number = m_sealedChunks + i + 1;
    m_cipher.Seal(ChunkCounter(number, last && i + 1 == chunks), m_header,
                  m_plain.get() + i * kChunkBytes, plain, sealed, sealed + plain);
    // Each sealed chunk is its ciphertext then its tag, packed without gaps, so one write covers
    // the batch.
    sealedBytes += plain + kTagBytes;
  }
  m_target.Write(m_sealed.get(), sealedBytes);
  m_sealedChunks += chunks;
  m_held = 0;
}

StreamOpener::StreamOpener(const OpenedCrypt& opened, CFile& crypt)
    : m_opened(opened),
      m_crypt(crypt),
      m_cipher(opened.chunkKey),
      m_cryptLength(crypt.GetLength()),
      m_chunkCount(StreamChunkCount(opened.info.length)),
      m_sealed(NewBuffer(kSealedBatchBytes)),
      m_plain(NewBuffer(kPlainBatchBytes)) {}

StreamOpener::~StreamOpener() = default;

StreamOpener::Step StreamOpener::Next(const unsigned char*& bytes, std::size_t& count) {
  if (m_damaged) return Step::Damaged;
  // With both counters at zero, the first call reads the first batch; a later batch is read only
  // once the current one is spent.
  if (m_nextInBatch == m_batchChunks) {
    m_batchFirst += m_batchChunks;
    m_batchChunks = 0;
    m_nextInBatch = 0;
    if (m_batchFirst >= m_chunkCount) return Step::End;
    if (!ReadBatch()) {
      m_damaged = true;
      return Step::Damaged;
    }
  }
  const std::uint64_t chunk = m_batchFirst + m_nextInBatch;
  bytes = m_plain.get() + m_nextInBatch * kChunkBytes;
  count = static_cast<std::size_t>(
      std::min<std::uint64_t>(kChunkBytes, m_opened.info.length - chunk * kChunkBytes));
  ++m_nextInBatch;
  return Step::Bytes;
}

std::uint64_t StreamOpener::CryptBytesRead() const noexcept {
  // This counts up to the next chunk to be handed out, not the whole batch already read, and is
  // capped at the crypt's length.
  return std::min(m_cryptLength, DataChunkOffset(m_batchFirst + m_nextInBatch));
}

bool StreamOpener::ReadBatch() {
  const std::uint64_t length = m_opened.info.length;
  // For example, with 20 chunks and m_batchFirst 16, chunks is 4, and the plaintext stops at the
  // contents' length.
  const auto chunks = static_cast<std::size_t>(
      std::min<std::uint64_t>(kStreamBatchChunks, m_chunkCount - m_batchFirst));
  const std::uint64_t plainBefore = m_batchFirst * kChunkBytes;
  const auto plainBytes =
      static_cast<std::size_t>(std::min<std::uint64_t>(chunks * kChunkBytes, length - plainBefore));
  const std::size_t sealedBytes = plainBytes + chunks * kTagBytes;
  // A crypt cut or grown since it was opened shows here: a short read, or a last chunk that is
  // not flagged as the last.
  if (m_crypt.ReadAt(m_sealed.get(), sealedBytes, DataChunkOffset(m_batchFirst)) != sealedBytes) {
    // m_batchChunks stays 0 here, and Next then marks the opener damaged for good.
    return false;
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < chunks; ++i) {
    const std::uint64_t chunk = m_batchFirst + i;
    const std::size_t plain = static_cast<std::size_t>(
        std::min<std::uint64_t>(kChunkBytes, length - chunk * kChunkBytes));
    const unsigned char* sealed = m_sealed.get() + at;
    if (!m_cipher.Open(ChunkCounter(chunk + 1, chunk + 1 == m_chunkCount), m_opened.header, sealed,
                       plain, sealed + plain, m_plain.get() + i * kChunkBytes)) {
      return false;
    }
    at += plain + kTagBytes;
  }
  // This is set only after every chunk has verified, so no bytes of a failed batch are handed out.
  m_batchChunks = chunks;
  return true;
}

}  // namespace quorvane::strong

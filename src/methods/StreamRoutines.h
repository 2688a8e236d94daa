#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "format/StrongFormat.h"
#include "methods/ChunkCipher.h"
#include "methods/StrongCrypto.h"
#include "methods/StrongRoutines.h"

namespace quorvane {

class CFile;

namespace strong {

// Writes a stream crypt (format version 2) into target from its start and in order, so that the
// target may be a pipe: the header and the information chunk when it is made, then the contents
// as Write gives them, sealed chunk by chunk. Chunks are kept back until more contents come, so
// the last one is known: Finish seals it (an empty one when there were no contents). File
// errors propagate.
class StreamSealer {
 public:
  StreamSealer(const Key& key, const Parameters& parameters, StreamContents contents,
               const FileInfo& info, CFile& target);
  ~StreamSealer();
  StreamSealer(const StreamSealer&) = delete;
  StreamSealer& operator=(const StreamSealer&) = delete;

  void Write(const unsigned char* bytes, std::size_t count);
  void Finish();
  // The contents' bytes taken so far.
  std::uint64_t ContentsLength() const noexcept { return m_length; }

 private:
  // Seals the chunks held and writes them; the last of them is the crypt's last when last.
  void SealHeld(bool last);

  Key m_subkey;
  std::string m_header;
  ChunkCipher m_cipher;
  CFile& m_target;
  std::unique_ptr<unsigned char[]> m_plain;
  std::unique_ptr<unsigned char[]> m_sealed;
  std::size_t m_held = 0;  // contents' bytes in m_plain
  std::uint64_t m_sealedChunks = 0;
  std::uint64_t m_length = 0;
  bool m_finished = false;
};

// A stream crypt opened with its key (OpenCryptWithKey), read chunk by chunk from its first data
// chunk on, each chunk verified before its bytes are handed out.
class StreamOpener {
 public:
  enum class Step { Bytes, End, Damaged };

  StreamOpener(const OpenedCrypt& opened, CFile& crypt);
  ~StreamOpener();
  StreamOpener(const StreamOpener&) = delete;
  StreamOpener& operator=(const StreamOpener&) = delete;

  // The next chunk's bytes (valid until the next call; count may be 0 only for an empty stream);
  // End after the last chunk; Damaged at the first chunk that is missing or does not verify,
  // and from then on. Read errors propagate.
  Step Next(const unsigned char*& bytes, std::size_t& count);
  // The crypt's bytes read so far, of CryptLength(), for a meter.
  std::uint64_t CryptBytesRead() const noexcept;
  std::uint64_t CryptLength() const noexcept { return m_cryptLength; }

 private:
  // Reads and opens the next batch of chunks; false when one does not verify.
  bool ReadBatch();

  const OpenedCrypt& m_opened;
  CFile& m_crypt;
  ChunkCipher m_cipher;
  std::uint64_t m_cryptLength;
  std::uint64_t m_chunkCount;
  std::unique_ptr<unsigned char[]> m_sealed;
  std::unique_ptr<unsigned char[]> m_plain;
  std::uint64_t m_batchFirst = 0;  // the first chunk of the batch in m_plain
  std::size_t m_batchChunks = 0;
  std::size_t m_nextInBatch = 0;
  bool m_damaged = false;
};

}  // namespace strong
}  // namespace quorvane

#include "methods/StrongRoutines.h"

#include <algorithm>
#include <cstring>

#include "methods/ChunkCipher.h"
#include "methods/ChunkPipeline.h"
#include "methods/MeterWindow.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/ProgressMeter.h"
#include "platform/Writeback.h"

namespace quorvane::strong {

namespace {

std::size_t PlainBytesOf(std::uint64_t chunk, std::uint64_t fileLength) {
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(kChunkBytes, fileLength - chunk * kChunkBytes));
}

// The original's bytes in the count chunks from first.
std::size_t BatchPlainBytes(std::uint64_t first, std::size_t count, std::uint64_t fileLength) {
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(count * kChunkBytes, fileLength - first * kChunkBytes));
}

// The same chunks sealed: only the last chunk is short, so they lie contiguous in the crypt.
std::size_t BatchSealedBytes(std::uint64_t first, std::size_t count, std::uint64_t fileLength) {
  return BatchPlainBytes(first, count, fileLength) + count * kTagBytes;
}

bool AllZero(const unsigned char* bytes, std::size_t count) {
  return count == 0 || (bytes[0] == 0 && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

// The nonce counter of data chunk n: the information chunk is number 0.
std::uint64_t DataCounter(std::uint64_t chunk, std::uint64_t chunkCount) {
  return ChunkCounter(chunk + 1, chunk + 1 == chunkCount);
}

// The contents' length a crypt of cryptLength holds under its parsed header: a version 1 header's
// size field must agree with it. nullopt when no contents give that length.
std::optional<std::uint64_t> ContentsLengthOf(const ParsedHeader& parsed,
                                              std::uint64_t cryptLength) {
  if (parsed.version == kStreamFormatVersion) return StreamLengthForCrypt(cryptLength);
  const std::optional<std::uint64_t> length = FileLengthForCrypt(cryptLength);
  if (!length || SizeFieldFor(*length) != parsed.sizeField) return std::nullopt;
  return length;
}

// Writes a decrypted file straight to the disk, around the page cache, where the file system
// allows it: copying a large file's plaintext into the cache cost more than decrypting it, and
// the flush at the end then waited for all of it. Whole pages go around the cache; the file's
// short tail, which ends the writing, goes through it. Where the cache cannot be bypassed, each
// write starts its own writeback so that the flush has little left to wait for.
class UncachedWriter {
 public:
  explicit UncachedWriter(CFile& target)
      : m_target(target), m_uncached(WriteAroundCache(target, true)) {}
  ~UncachedWriter() {
    if (m_uncached) WriteAroundCache(m_target, false);
  }
  UncachedWriter(const UncachedWriter&) = delete;
  UncachedWriter& operator=(const UncachedWriter&) = delete;

  // bytes and offset are aligned to kUncachedAlignment (a batch buffer, a chunk's place).
  void Write(const unsigned char* bytes, std::size_t count, std::uint64_t offset) {
    if (m_uncached) {
      const std::size_t whole = count / kUncachedAlignment * kUncachedAlignment;
      if (whole != 0) m_target.WriteAt(bytes, whole, offset);
      if (whole == count) return;
      m_uncached = !WriteAroundCache(m_target, false);
      bytes += whole;
      count -= whole;
      offset += whole;
    }
    m_target.WriteAt(bytes, count, offset);
    StartWriteback(m_target, offset, count);
  }

 private:
  CFile& m_target;
  bool m_uncached;
};

}  // namespace

RunEnd EncryptStrong(const Key& key, const Parameters& parameters, const FileInfo& info,
                     const PlainReader& read, const std::string& sourcePath, CFile& target,
                     ProgressMeter& meter) {
  std::optional<std::string> infoBytes = EncodeInfo(info);
  if (!infoBytes) throw std::length_error("name too long for a Strong crypt");
  std::string header = BuildHeaderPrefix(info.length, parameters);
  const Key subkey = ChunkSubkey(key, parameters.noncePrefix);
  ChunkCipher cipher(subkey);
  const Tag keyCheck = MakeKeyCheck(cipher, header);
  header.append(reinterpret_cast<const char*>(keyCheck.data()), keyCheck.size());

  meter.Begin(QUORVANE_TEXT("Core", "Encrypting File:"), sourcePath, target.GetFilePath(),
              QUORVANE_TEXT("Core", "Using Strong Encryption Method"));
  detail::MeterWindow window(meter);

  const std::uint64_t length = info.length;
  const std::uint64_t chunkCount = DataChunkCount(length);
  // Written in order from the start, so the target may be a pipe.
  target.Write(header.data(), header.size());
  std::string sealedInfo = std::move(*infoBytes);
  sealedInfo.resize(kSealedInfoBytes);
  auto* infoData = reinterpret_cast<unsigned char*>(sealedInfo.data());
  cipher.Seal(ChunkCounter(0, chunkCount == 0), header, infoData, kInfoBytes, infoData,
              infoData + kInfoBytes);
  target.Write(sealedInfo.data(), sealedInfo.size());

  const StageMaker seal = [&]() -> BatchStage {
    return [&, workerCipher = ChunkCipher(subkey)](std::uint64_t first, std::size_t count,
                                                   const BatchBuffers& buffers) mutable {
      const std::uint64_t start = first * kChunkBytes;
      read(start, buffers.input, BatchPlainBytes(first, count, length));
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t chunk = first + i;
        const std::size_t plain = PlainBytesOf(chunk, length);
        unsigned char* sealed = buffers.output + i * kSealedChunkBytes;
        workerCipher.Seal(DataCounter(chunk, chunkCount), header, buffers.input + i * kChunkBytes,
                          plain, sealed, sealed + plain);
      }
      return true;
    };
  };
  const BatchStage write = [&](std::uint64_t first, std::size_t count,
                               const BatchBuffers& buffers) {
    const std::size_t bytes = BatchSealedBytes(first, count, length);
    target.Write(buffers.output, bytes);
    // The disk takes each batch while the next ones are sealed, so the flush at the end has
    // little left to wait for.
    StartWriteback(target, DataChunkOffset(first), bytes);
    return true;
  };
  const auto remainingAfter = [&](std::uint64_t done) {
    return length - std::min<std::uint64_t>(length, done * kChunkBytes);
  };
  if (RunBatches(chunkCount, seal, write, remainingAfter, length, meter) ==
      PipelineEnd::Cancelled) {
    window.Destroy();
    return RunEnd::Cancelled;
  }
  meter.SetPercent(100);
  window.Destroy();
  return RunEnd::Done;
}

HeaderCheck CheckCryptHeader(CFile& crypt) {
  std::string header(kHeaderBytes, '\0');
  header.resize(crypt.ReadAt(header.data(), header.size(), 0));
  const ParsedHeader parsed = ParseHeader(header);
  switch (parsed.verdict) {
    case HeaderVerdict::Sound:
      break;
    case HeaderVerdict::NotStrong:
      return {OpenVerdict::NotStrong, {}};
    case HeaderVerdict::UnsupportedVersion:
      return {OpenVerdict::UnsupportedVersion, {}};
    case HeaderVerdict::Damaged:
      return {OpenVerdict::Damaged, {}};
  }
  if (!ContentsLengthOf(parsed, crypt.GetLength())) return {OpenVerdict::Damaged, {}};
  return {OpenVerdict::Opened, parsed.parameters};
}

OpenVerdict OpenCrypt(CFile& crypt, std::string_view password, OpenedCrypt& opened) {
  const HeaderCheck checked = CheckCryptHeader(crypt);
  if (checked.verdict != OpenVerdict::Opened) return checked.verdict;
  std::optional<Key> key = DeriveKey(password, checked.parameters);
  if (!key) return OpenVerdict::NoMemory;
  return OpenCryptWithKey(crypt, std::move(*key), opened);
}

OpenVerdict OpenCryptWithKey(CFile& crypt, Key key, OpenedCrypt& opened) {
  std::string header(kHeaderBytes, '\0');
  header.resize(crypt.ReadAt(header.data(), header.size(), 0));
  const ParsedHeader parsed = ParseHeader(header);
  if (parsed.verdict != HeaderVerdict::Sound) return OpenVerdict::Damaged;
  const std::optional<std::uint64_t> length = ContentsLengthOf(parsed, crypt.GetLength());
  if (!length) return OpenVerdict::Damaged;
  const bool stream = parsed.version == kStreamFormatVersion;
  const std::string_view prefix = std::string_view(header).substr(0, kKeyCheckOffset);
  Key subkey = ChunkSubkey(key, parsed.parameters.noncePrefix);
  ChunkCipher cipher(subkey);
  if (!KeyCheckMatches(cipher, prefix, parsed.keyCheck)) {
    return OpenVerdict::WrongPassword;
  }

  std::string sealedInfo(kSealedInfoBytes, '\0');
  if (crypt.ReadAt(sealedInfo.data(), sealedInfo.size(), kHeaderBytes) != sealedInfo.size()) {
    return OpenVerdict::Damaged;
  }
  auto* infoData = reinterpret_cast<unsigned char*>(sealedInfo.data());
  // A stream crypt always has a data chunk after its information chunk.
  if (!cipher.Open(ChunkCounter(0, !stream && *length == 0), header, infoData, kInfoBytes,
                   infoData + kInfoBytes, infoData)) {
    return OpenVerdict::Damaged;
  }
  std::optional<FileInfo> info = DecodeInfo(std::string_view(sealedInfo).substr(0, kInfoBytes));
  // A stream crypt records no length: only its end tells it.
  if (!info || info->length != (stream ? 0 : *length)) return OpenVerdict::Damaged;
  info->length = *length;

  opened.header = std::move(header);
  opened.version = parsed.version;
  opened.contents = static_cast<StreamContents>(stream ? parsed.sizeField : 0);
  opened.parameters = parsed.parameters;
  opened.info = std::move(*info);
  opened.chunkKey = std::move(subkey);
  return OpenVerdict::Opened;
}

RunEnd DecryptStrong(const OpenedCrypt& opened, CFile& crypt, const PlainSink& sink,
                     const std::string& targetPath, ProgressMeter& meter) {
  const std::uint64_t total = crypt.GetLength();
  const std::uint64_t length = opened.info.length;
  const std::uint64_t chunkCount =
      opened.version == kStreamFormatVersion ? StreamChunkCount(length) : DataChunkCount(length);

  meter.Begin(QUORVANE_TEXT("Core", "Decrypting File:"), crypt.GetFilePath(), targetPath,
              QUORVANE_TEXT("Core", "Using Strong Decryption Method"));
  detail::MeterWindow window(meter);

  const StageMaker open = [&]() -> BatchStage {
    return [&, workerCipher = ChunkCipher(opened.chunkKey)](std::uint64_t first, std::size_t count,
                                                            const BatchBuffers& buffers) mutable {
      const std::size_t sealedBytes = BatchSealedBytes(first, count, length);
      if (crypt.ReadAt(buffers.input, sealedBytes, DataChunkOffset(first)) != sealedBytes) {
        return false;
      }
      for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t chunk = first + i;
        const std::size_t plain = PlainBytesOf(chunk, length);
        const unsigned char* sealed = buffers.input + i * kSealedChunkBytes;
        if (!workerCipher.Open(DataCounter(chunk, chunkCount), opened.header, sealed, plain,
                               sealed + plain, buffers.output + i * kChunkBytes)) {
          return false;
        }
      }
      return true;
    };
  };
  const BatchStage hand = [&](std::uint64_t first, std::size_t count, const BatchBuffers& buffers) {
    return sink(first * kChunkBytes, buffers.output, BatchPlainBytes(first, count, length),
                first + count == chunkCount);
  };
  const auto remainingAfter = [&](std::uint64_t done) {
    const std::uint64_t at = DataChunkOffset(done);
    return at < total ? total - at : 0;
  };
  switch (RunBatches(chunkCount, open, hand, remainingAfter, total, meter)) {
    case PipelineEnd::Done:
      break;
    case PipelineEnd::Cancelled:
      window.Destroy();
      return RunEnd::Cancelled;
    case PipelineEnd::Failed:
      window.Destroy();
      return RunEnd::Damaged;
  }
  meter.SetPercent(100);
  window.Destroy();
  return RunEnd::Done;
}

RunEnd DecryptStrong(const OpenedCrypt& opened, CFile& crypt, CFile& target, ProgressMeter& meter) {
  UncachedWriter writer(target);
  const PlainSink write = [&writer](std::uint64_t offset, const unsigned char* bytes,
                                    std::size_t count, bool last) {
    // The target starts empty, so a chunk of zeros can stay a hole (a sparse original stays
    // sparse); the runs of other chunks go in one write each. The last chunk is always
    // written, as it sets the length.
    std::size_t runStart = 0;
    for (std::size_t at = 0; at < count; at += kChunkBytes) {
      const std::size_t size = std::min(kChunkBytes, count - at);
      if ((last && at + size == count) || !AllZero(bytes + at, size)) continue;
      if (at > runStart) writer.Write(bytes + runStart, at - runStart, offset + runStart);
      runStart = at + size;
    }
    if (count > runStart) writer.Write(bytes + runStart, count - runStart, offset + runStart);
    return true;
  };
  const RunEnd end = DecryptStrong(opened, crypt, write, target.GetFilePath(), meter);
  target.Seek(0, CFile::end);
  return end;
}

}  // namespace quorvane::strong

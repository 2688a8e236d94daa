#include "methods/StrongRoutines.h"

#include <algorithm>
#include <future>
#include <memory>

#include "methods/BlockLoop.h"
#include "methods/MeterWindow.h"
#include "platform/CFile.h"
#include "platform/ProgressMeter.h"

namespace quorvane::strong {

namespace {

// Chunks one worker takes at a time. Two workers, so about 2 MiB of buffers in all.
constexpr std::size_t kBatchChunks = 16;

// Works on the chunks [first, first + count) with a buffer of kBatchChunks sealed chunks; false
// when a chunk does not verify.
using BatchWork = std::function<bool(std::uint64_t first, std::size_t count, unsigned char*)>;

enum class LoopEnd { Done, Cancelled, Failed };

// Runs work over chunkCount chunks, two batches at a time (one on a helper thread, so the
// cryptography of one batch overlaps the reading and writing of the other). Between steps the
// block loop's rule: the meter moves, and the cancel flag is looked at, only when the
// percentage grows. The meter is only ever touched from the calling thread.
LoopEnd RunBatches(std::uint64_t chunkCount, const BatchWork& work,
                   const std::function<std::uint64_t(std::uint64_t)>& remainingAfter,
                   std::uint64_t total, ProgressMeter& meter) {
  const auto buffers =
      std::make_unique_for_overwrite<unsigned char[]>(2 * kBatchChunks * kSealedChunkBytes);
  unsigned char* const mine = buffers.get();
  unsigned char* const helpers = mine + kBatchChunks * kSealedChunkBytes;
  int lastPercent = 0;
  std::uint64_t first = 0;
  while (first < chunkCount) {
    const auto ownCount =
        static_cast<std::size_t>(std::min<std::uint64_t>(kBatchChunks, chunkCount - first));
    const auto helperCount = static_cast<std::size_t>(
        std::min<std::uint64_t>(kBatchChunks, chunkCount - first - ownCount));
    bool helperOk = true;
    {
      std::future<bool> helper;
      if (helperCount > 0) {
        helper = std::async(std::launch::async, work, first + ownCount, helperCount, helpers);
      }
      const bool ownOk = work(first, ownCount, mine);  // on a throw the future waits for it
      if (helper.valid()) helperOk = helper.get();
      if (!ownOk) return LoopEnd::Failed;
    }
    if (!helperOk) return LoopEnd::Failed;
    first += ownCount + helperCount;

    const int percent = total == 0 ? 100 : detail::PercentDone(remainingAfter(first), total);
    if (percent > lastPercent) {
      meter.SetPercent(percent);
      if (meter.IsCancelled()) return LoopEnd::Cancelled;
      lastPercent = percent;
    }
  }
  return LoopEnd::Done;
}

std::size_t PlainBytesOf(std::uint64_t chunk, std::uint64_t fileLength) {
  return static_cast<std::size_t>(
      std::min<std::uint64_t>(kChunkBytes, fileLength - chunk * kChunkBytes));
}

// The nonce counter of data chunk n: the information chunk is number 0.
std::uint64_t DataCounter(std::uint64_t chunk, std::uint64_t chunkCount) {
  return ChunkCounter(chunk + 1, chunk + 1 == chunkCount);
}

}  // namespace

RunEnd EncryptStrong(const Key& key, const Parameters& parameters, const FileInfo& info,
                     const PlainReader& read, const std::string& sourcePath, CFile& target,
                     ProgressMeter& meter) {
  std::optional<std::string> infoBytes = EncodeInfo(info);
  if (!infoBytes) throw std::length_error("name too long for a Strong crypt");
  std::string header = BuildHeaderPrefix(info.length, parameters);
  const Tag keyCheck = MakeKeyCheck(key, header, parameters.noncePrefix);
  header.append(reinterpret_cast<const char*>(keyCheck.data()), keyCheck.size());

  meter.Begin("Encrypting File:", sourcePath, target.GetFilePath(),
              "Using Strong Encryption Method");
  detail::MeterWindow window(meter);

  const std::uint64_t length = info.length;
  const std::uint64_t chunkCount = DataChunkCount(length);
  target.WriteAt(header.data(), header.size(), 0);
  std::string sealedInfo = std::move(*infoBytes);
  sealedInfo.resize(kSealedInfoBytes);
  auto* infoData = reinterpret_cast<unsigned char*>(sealedInfo.data());
  SealChunk(key, parameters.noncePrefix, ChunkCounter(0, chunkCount == 0), header, infoData,
            kInfoBytes, infoData + kInfoBytes);
  target.WriteAt(sealedInfo.data(), sealedInfo.size(), kHeaderBytes);

  const BatchWork work = [&](std::uint64_t first, std::size_t count, unsigned char* buffer) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t chunk = first + i;
      const std::size_t plain = PlainBytesOf(chunk, length);
      unsigned char* slot = buffer + i * kSealedChunkBytes;
      read(chunk * kChunkBytes, slot, plain);
      SealChunk(key, parameters.noncePrefix, DataCounter(chunk, chunkCount), header, slot, plain,
                slot + plain);
      bytes += plain + kTagBytes;  // only the last chunk is short, so the batch is contiguous
    }
    target.WriteAt(buffer, bytes, DataChunkOffset(first));
    return true;
  };
  const auto remainingAfter = [&](std::uint64_t done) {
    return length - std::min<std::uint64_t>(length, done * kChunkBytes);
  };
  if (RunBatches(chunkCount, work, remainingAfter, length, meter) == LoopEnd::Cancelled) {
    window.Destroy();
    return RunEnd::Cancelled;
  }
  target.Seek(0, CFile::end);
  meter.SetPercent(100);
  window.Destroy();
  return RunEnd::Done;
}

OpenVerdict OpenCrypt(CFile& crypt, std::string_view password, OpenedCrypt& opened) {
  std::string header(kHeaderBytes, '\0');
  header.resize(crypt.ReadAt(header.data(), header.size(), 0));
  const ParsedHeader parsed = ParseHeader(header);
  switch (parsed.verdict) {
    case HeaderVerdict::Sound:
      break;
    case HeaderVerdict::NotStrong:
      return OpenVerdict::NotStrong;
    case HeaderVerdict::UnsupportedVersion:
      return OpenVerdict::UnsupportedVersion;
    case HeaderVerdict::Damaged:
      return OpenVerdict::Damaged;
  }
  const std::optional<std::uint64_t> fileLength = FileLengthForCrypt(crypt.GetLength());
  if (!fileLength || SizeFieldFor(*fileLength) != parsed.sizeField) return OpenVerdict::Damaged;

  std::optional<Key> key = DeriveKey(password, parsed.parameters);
  if (!key) return OpenVerdict::NoMemory;
  return OpenCryptWithKey(crypt, std::move(*key), opened);
}

OpenVerdict OpenCryptWithKey(CFile& crypt, Key key, OpenedCrypt& opened) {
  std::string header(kHeaderBytes, '\0');
  header.resize(crypt.ReadAt(header.data(), header.size(), 0));
  const ParsedHeader parsed = ParseHeader(header);
  const std::optional<std::uint64_t> fileLength = FileLengthForCrypt(crypt.GetLength());
  if (parsed.verdict != HeaderVerdict::Sound || !fileLength ||
      SizeFieldFor(*fileLength) != parsed.sizeField) {
    return OpenVerdict::Damaged;
  }
  const std::string_view prefix = std::string_view(header).substr(0, kKeyCheckOffset);
  if (!KeyCheckMatches(key, prefix, parsed.parameters.noncePrefix, parsed.keyCheck)) {
    return OpenVerdict::WrongPassword;
  }

  std::string sealedInfo(kSealedInfoBytes, '\0');
  if (crypt.ReadAt(sealedInfo.data(), sealedInfo.size(), kHeaderBytes) != sealedInfo.size()) {
    return OpenVerdict::Damaged;
  }
  auto* infoData = reinterpret_cast<unsigned char*>(sealedInfo.data());
  if (!OpenChunk(key, parsed.parameters.noncePrefix, ChunkCounter(0, *fileLength == 0), header,
                 infoData, kInfoBytes, infoData + kInfoBytes)) {
    return OpenVerdict::Damaged;
  }
  std::optional<FileInfo> info = DecodeInfo(std::string_view(sealedInfo).substr(0, kInfoBytes));
  if (!info || info->length != *fileLength) return OpenVerdict::Damaged;

  opened.header = std::move(header);
  opened.parameters = parsed.parameters;
  opened.info = std::move(*info);
  opened.key = std::move(key);
  return OpenVerdict::Opened;
}

RunEnd DecryptStrong(const OpenedCrypt& opened, CFile& crypt, const PlainSink& sink,
                     const std::string& targetPath, ProgressMeter& meter) {
  const std::uint64_t total = crypt.GetLength();
  const std::uint64_t length = opened.info.length;
  const std::uint64_t chunkCount = DataChunkCount(length);

  meter.Begin("Decrypting File:", crypt.GetFilePath(), targetPath,
              "Using Strong Decryption Method");
  detail::MeterWindow window(meter);

  const BatchWork work = [&](std::uint64_t first, std::size_t count, unsigned char* buffer) {
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < count; ++i) bytes += PlainBytesOf(first + i, length) + kTagBytes;
    if (crypt.ReadAt(buffer, bytes, DataChunkOffset(first)) != bytes) return false;
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t chunk = first + i;
      const std::size_t plain = PlainBytesOf(chunk, length);
      unsigned char* slot = buffer + i * kSealedChunkBytes;
      if (!OpenChunk(opened.key, opened.parameters.noncePrefix, DataCounter(chunk, chunkCount),
                     opened.header, slot, plain, slot + plain)) {
        return false;
      }
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint64_t chunk = first + i;
      if (!sink(chunk * kChunkBytes, buffer + i * kSealedChunkBytes, PlainBytesOf(chunk, length),
                chunk + 1 == chunkCount)) {
        return false;
      }
    }
    return true;
  };
  const auto remainingAfter = [&](std::uint64_t done) {
    const std::uint64_t at = DataChunkOffset(done);
    return at < total ? total - at : 0;
  };
  switch (RunBatches(chunkCount, work, remainingAfter, total, meter)) {
    case LoopEnd::Done:
      break;
    case LoopEnd::Cancelled:
      window.Destroy();
      return RunEnd::Cancelled;
    case LoopEnd::Failed:
      window.Destroy();
      return RunEnd::Damaged;
  }
  meter.SetPercent(100);
  window.Destroy();
  return RunEnd::Done;
}

RunEnd DecryptStrong(const OpenedCrypt& opened, CFile& crypt, CFile& target, ProgressMeter& meter) {
  const PlainSink write = [&target](std::uint64_t offset, const unsigned char* bytes,
                                    std::size_t count, bool last) {
    // The target starts empty, so a chunk of zeros can stay a hole (a sparse original stays
    // sparse); the last chunk is always written, as it sets the length.
    if (last || !std::all_of(bytes, bytes + count, [](unsigned char b) { return b == 0; })) {
      target.WriteAt(bytes, count, offset);
    }
    return true;
  };
  const RunEnd end = DecryptStrong(opened, crypt, write, target.GetFilePath(), meter);
  target.Seek(0, CFile::end);
  return end;
}

}  // namespace quorvane::strong

/*
 * Wraps the strong routines for the commands: deriving a key for a new crypt, encrypting into an
 * empty target, a silent read-back against the original, opening a crypt with a password, and
 * decrypting to a file or to an in-order stream. A caller gets a StrongEncryption from
 * PrepareStrongEncryption, passes it to EncryptStrongCrypt, and may then confirm the crypt with
 * StrongCryptGivesBackOriginal using the same key. OpenStrongCrypt yields the OpenedCrypt that
 * both decrypt functions need. Except in the read-back, failures are told to the user through the
 * Desktop here, so callers act only on the returned value.
 */
#include "ops/StrongCrypt.h"

#include <cstring>
#include <memory>
#include <vector>

#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/FileStamp.h"

namespace quorvane {

namespace {

constexpr char kNoMemoryText[] =
    "There is not enough memory to derive the key of this crypt. Close other programs and try "
    "again.";
constexpr char kLaterFormatText[] =
    "This crypt was made by a later version of Quorvane and cannot be decrypted by this one.";

// The reader holds the file by reference, so the file must outlive it. A short read is padded with
// zeros so the whole buffer is always defined: for count 4096 and got 1000, bytes 1000 to 4095
// become zero.
strong::PlainReader ReaderOf(CFile& file) {
  return [&file](std::uint64_t offset, unsigned char* buffer, std::size_t count) {
    const std::size_t got = file.ReadAt(buffer, count, offset);
    if (got < count) std::memset(buffer + got, 0, count - got);  // the file shrank meanwhile
  };
}

}  // namespace

std::optional<StrongEncryption> PrepareStrongEncryption(std::string_view password,
                                                        strong::FileInfo info, Desktop& desktop) {
  // Every new crypt gets fresh parameters. The key starts default-constructed and is replaced only
  // after the derivation succeeds, so a failed derivation returns nothing rather than an
  // encryption without a key.
  StrongEncryption encryption{strong::FreshParameters(), strong::Key(), std::move(info)};
  std::optional<strong::Key> key = strong::DeriveKey(password, encryption.parameters);
  if (!key) {
    desktop.Message(kNoMemoryText, MessageIcon::Stop);
    return std::nullopt;
  }
  encryption.key = std::move(*key);
  return encryption;
}

std::optional<StrongEncryption> PrepareStrongEncryption(std::string_view password,
                                                        const CFile& original,
                                                        const std::string& originalName,
                                                        Desktop& desktop) {
  // The name is the one the caller gives, not the file's path. Length, mode and time are read from
  // the open file at this moment.
  const FileStamp stamp = ReadFileStamp(original);
  strong::FileInfo info;
  info.name = originalName;
  info.length = original.GetLength();
  info.mode = stamp.mode;
  info.mtimeSeconds = stamp.mtimeSeconds;
  info.mtimeNanoseconds = stamp.mtimeNanoseconds;
  return PrepareStrongEncryption(password, std::move(info), desktop);
}

int EncryptStrongCrypt(const StrongEncryption& encryption, const strong::PlainReader& read,
                       const std::string& sourcePath, CFile& target, Desktop& desktop) {
  const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
  const strong::RunEnd end = strong::EncryptStrong(
      encryption.key, encryption.parameters, encryption.info, read, sourcePath, target, *meter);
  // Every end other than Done is told as a cancel and gives 0.
  if (end != strong::RunEnd::Done) {
    desktop.Message("Cancelling Encryption", MessageIcon::Stop);
    return 0;
  }
  return 1;
}

int EncryptStrongCrypt(const StrongEncryption& encryption, CFile& original, CFile& target,
                       Desktop& desktop) {
  return EncryptStrongCrypt(encryption, ReaderOf(original), original.GetFilePath(), target,
                            desktop);
}

bool StrongCryptGivesBackOriginal(CFile& crypt, const StrongEncryption& encryption,
                                  CFile& original) {
  strong::OpenedCrypt opened;
  // The key is copied so the encryption keeps its own. A recorded length that differs from the
  // original's length rejects the crypt before any chunk is decrypted.
  if (strong::OpenCryptWithKey(crypt, encryption.key.Copy(), opened) !=
          strong::OpenVerdict::Opened ||
      opened.info.length != original.GetLength()) {
    return false;
  }
  // One buffer for the whole read-back: the batches come one at a time, on this thread.
  std::vector<unsigned char> held;
  const strong::PlainSink compare = [&original, &held](std::uint64_t offset,
                                                       const unsigned char* bytes,
                                                       std::size_t count, bool) {
    // The buffer grows to the largest batch and is reused. A short read or any differing byte
    // makes the sink fail, and the result is true only when DecryptStrong ends Done.
    if (held.size() < count) held.resize(count);
    return original.ReadAt(held.data(), count, offset) == count &&
           std::memcmp(held.data(), bytes, count) == 0;
  };
  QuietProgressMeter meter;  // the read-back before a wipe is not shown
  return strong::DecryptStrong(opened, crypt, compare, original.GetFilePath(), meter) ==
         strong::RunEnd::Done;
}

std::optional<strong::OpenedCrypt> OpenStrongCrypt(CFile& crypt, std::string_view password,
                                                   Desktop& desktop) {
  strong::OpenedCrypt opened;
  switch (strong::OpenCrypt(crypt, password, opened)) {
    case strong::OpenVerdict::Opened:
      return opened;
    case strong::OpenVerdict::WrongPassword:
      desktop.Message("The password you gave for this file is incorrect.",
                      MessageIcon::Exclamation);
      return std::nullopt;
    case strong::OpenVerdict::UnsupportedVersion:
      desktop.Message(kLaterFormatText, MessageIcon::Stop);
      return std::nullopt;
    case strong::OpenVerdict::NoMemory:
      desktop.Message(kNoMemoryText, MessageIcon::Stop);
      return std::nullopt;
    // Both verdicts fall through to the same damaged message below.
    case strong::OpenVerdict::NotStrong:
    case strong::OpenVerdict::Damaged:
      break;
  }
  desktop.Message(kStrongDamagedText, MessageIcon::Stop);
  return std::nullopt;
}

StrongDecryptEnd DecryptStrongCryptToStream(const strong::OpenedCrypt& opened, CFile& crypt,
                                            CFile& output, Desktop& desktop) {
  // The chunks come in order, each verified.
  const strong::PlainSink toStream = [&output](std::uint64_t, const unsigned char* bytes,
                                               std::size_t count, bool) {
    output.Write(bytes, count);
    // The sink always accepts, so only a cancel or a chunk that fails its check ends the run
    // early.
    return true;
  };
  const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
  switch (strong::DecryptStrong(opened, crypt, toStream, output.GetFilePath(), *meter)) {
    case strong::RunEnd::Done:
      return StrongDecryptEnd::Done;
    case strong::RunEnd::Cancelled:
      desktop.Message("Cancelling Decryption.", MessageIcon::Stop);
      return StrongDecryptEnd::Cancelled;
    case strong::RunEnd::Damaged:
      break;
  }
  // Reached only for Damaged. The stream message is used because the bytes before the damage have
  // already gone out.
  desktop.Message(kStrongDamagedStreamText, MessageIcon::Stop);
  return StrongDecryptEnd::Damaged;
}

StrongDecryptEnd DecryptStrongCrypt(const strong::OpenedCrypt& opened, CFile& crypt, CFile& target,
                                    Desktop& desktop) {
  const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
  switch (strong::DecryptStrong(opened, crypt, target, *meter)) {
    case strong::RunEnd::Done:
      break;
    case strong::RunEnd::Cancelled:
      desktop.Message("Cancelling Decryption.", MessageIcon::Stop);
      return StrongDecryptEnd::Cancelled;
    case strong::RunEnd::Damaged:
      desktop.Message(kStrongDamagedText, MessageIcon::Stop);
      return StrongDecryptEnd::Damaged;
  }
  // The recorded mode and time are applied only after a Done run, so a cancelled or damaged target
  // never gets the original's stamp.
  const FileStamp stamp{opened.info.mode, opened.info.mtimeSeconds, opened.info.mtimeNanoseconds};
  ApplyFileStamp(target, stamp);
  return StrongDecryptEnd::Done;
}

}  // namespace quorvane

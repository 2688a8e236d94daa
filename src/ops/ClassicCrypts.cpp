#include "ops/ClassicCrypts.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <memory>

#include "format/CryptHeader.h"
#include "methods/MethodRoutines.h"
#include "ops/CommandTexts.h"
#include "ops/CryptReadBack.h"
#include "ops/Desktop.h"
#include "ops/PasswordCheck.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"
#include "platform/FileIdentity.h"
#include "platform/Secret.h"

namespace quorvane {

namespace {

constexpr char kTooLargeText[] = QUORVANE_TEXT(
    "Core", "The file selected for encryption is too large (4 GB or more). Process aborted.");
constexpr char kLengthDiffersText[] =
    QUORVANE_TEXT("Core",
                  "WARNING: Decrypted file length does not match the length of the original file "
                  "stored in the encrypted header. The decrypted file may have errors.");

class ClassicNewCrypt final : public NewCrypt {
 public:
  ClassicNewCrypt(std::string header, CFile& original)
      : m_header(std::move(header)), m_original(original) {}

  bool Write(CFile& target, Desktop& desktop) override {
    target.Write(m_header.data(), m_header.size());
    const MethodRoutine routine = EncryptRoutineFor(static_cast<unsigned char>(m_header[3]));
    return routine(m_original, target, desktop, desktop) != 0;
  }

  bool GivesBack(CFile& crypt) override {
    return CryptGivesBackOriginal(crypt, m_header, m_original);
  }

 private:
  std::string m_header;
  CFile& m_original;
};

// The original's bytes, read from the body and decrypted block by block as the decryption
// would. Callers read whole classic blocks (the body's shorter last block last). A read that
// comes short (the crypt was cut meanwhile) is marked in cut.
PlainReader BodyReader(CFile& crypt, std::uint64_t bodyStart, BlockTransformFunction transform,
                       std::shared_ptr<std::atomic<bool>> cut) {
  return [&crypt, bodyStart, transform, cut](std::uint64_t offset, unsigned char* buffer,
                                             std::size_t count) {
    const std::size_t got = crypt.ReadAt(buffer, count, bodyStart + offset);
    if (got < count) {
      cut->store(true);
      std::memset(buffer + got, 0, count - got);
    }
    for (std::size_t at = 0; at < count; at += kCryptBlockSize) {
      transform(buffer + at, std::min(kCryptBlockSize, count - at));
    }
  };
}

class ClassicUnlockedCrypt final : public UnlockedCrypt {
 public:
  ClassicUnlockedCrypt(CFile& crypt, CryptHeader header)
      : m_crypt(crypt), m_header(std::move(header)), m_name(m_header.OriginalName()) {}

  const std::string& RecordedName() const override { return m_name; }

  BodyEnd DecryptInto(CFile& target, Desktop& desktop) override {
    const int result = Routine()(m_crypt, target, desktop, desktop);
    return End(result, target.GetLength(), desktop);
  }

  BodyEnd DecryptToStream(CFile& output, Desktop& desktop) override {
    const std::uint64_t bodyStart = m_crypt.GetPosition();
    const int result = Routine()(m_crypt, output, desktop, desktop);
    return End(result, m_crypt.GetPosition() - bodyStart, desktop);
  }

  // The classic methods record only the original's length about their body, so the body must
  // be exactly that long; nothing is read. The header check made sure the crypt holds the
  // whole header.
  BodyCheck CheckBody(Desktop& /*desktop*/) override {
    const std::uint64_t bodyLength =
        m_crypt.GetLength() - static_cast<std::uint64_t>(m_header.HeaderSize());
    return bodyLength == m_header.OriginalSize() ? BodyCheck::Intact : BodyCheck::Damaged;
  }

  // The crypt records no mode: the restored file takes the crypt's.
  unsigned RestoredPermissions() const override { return m_crypt.GetPermissions(); }

  // Nor a time: the crypt's own stand in.
  PlainSource Plaintext() override {
    PlainSource source;
    source.name = m_name;
    source.length = m_header.OriginalSize();
    source.stamp = ReadFileStamp(m_crypt);
    source.path = m_crypt.GetFilePath();
    const auto cut = std::make_shared<std::atomic<bool>>(false);
    source.read = BodyReader(m_crypt, static_cast<std::uint64_t>(m_header.HeaderSize()),
                             DecryptTransformFor(m_header.Method()), cut);
    source.unchanged = [&crypt = m_crypt, cut, read = IdentityOf(m_crypt)] {
      return !cut->load() && IdentityOf(crypt).Unchanged(read);
    };
    return source;
  }

 private:
  // The header check admits only methods that have a decryption routine.
  MethodRoutine Routine() const { return DecryptRoutineFor(m_header.Method()); }

  // A cancel ends the run whatever was written; a body of another length than recorded is
  // told, and what it gave is the caller's to keep or drop.
  BodyEnd End(int result, std::uint64_t writtenLength, Desktop& desktop) const {
    const bool lengthDiffers = writtenLength != m_header.OriginalSize();
    if (lengthDiffers) desktop.Message(kLengthDiffersText, MessageIcon::Exclamation);
    if (result == 0) return BodyEnd::Cancelled;
    return lengthDiffers ? BodyEnd::LengthDiffers : BodyEnd::Done;
  }

  CFile& m_crypt;
  CryptHeader m_header;
  std::string m_name;
};

class ClassicFormat final : public CryptFormat {
 public:
  // The header holds the length in 32 bits; a longer original would get a body cut short.
  std::optional<Refusal> SourceRefusal(const PlainSource& source) const override {
    // A classic header records one file's length.
    if (source.kind == SourceKind::Folder) {
      return Refusal{QUORVANE_TEXT("Core",
                                   "Only the Strong method holds folders: choose Strong to "
                                   "encrypt a folder."),
                     MessageIcon::Exclamation, Outcome::Refused};
    }
    if (source.kind == SourceKind::Stream) {
      return Refusal{QUORVANE_TEXT("Core",
                                   "Only the Strong method holds standard input: choose Strong to "
                                   "encrypt it."),
                     MessageIcon::Exclamation, Outcome::Refused};
    }
    if (source.length <= std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return Refusal{kTooLargeText, MessageIcon::Stop, Outcome::Refused};
  }

  Made<NewCrypt> Prepare(const PlainSource& source, const SecretBuffer& password,
                         std::string_view methodName, Desktop& desktop) const override {
    std::optional<std::string> header =
        BuildCryptHeader(source.name, static_cast<std::uint32_t>(source.length),
                         SignatureForNewCrypt(password.view()), methodName);
    if (!header || source.file == nullptr) {
      desktop.Message(kCannotCreateCryptText, MessageIcon::Stop);
      return {nullptr, Outcome::Failed};
    }
    return {std::make_unique<ClassicNewCrypt>(std::move(*header), *source.file)};
  }

  Made<UnlockedCrypt> Unlock(CFile& crypt, const CryptHeader& header, const SecretBuffer& password,
                             Desktop& desktop) const override {
    const MethodEntry* method = FindMethod(header.Method());
    if (method && !method->decryptable) {
      desktop.Message(QUORVANE_TEXT("Core",
                                    "This file was encrypted using the 'Trashed' method and "
                                    "cannot be decrypted."),
                      MessageIcon::Exclamation);
      return {nullptr, Outcome::Refused};
    }
    if (!HeaderIsDecryptable(header, crypt.GetLength())) {
      desktop.Message(kNotACryptText, MessageIcon::Exclamation);
      return {nullptr, Outcome::Refused};
    }
    if (!AnySignatureMatches(header, SignaturesForTypedPassword(password.view()))) {
      desktop.Message(kWrongPasswordText, MessageIcon::Exclamation);
      return {nullptr, Outcome::Refused, true};
    }
    return {std::make_unique<ClassicUnlockedCrypt>(crypt, header)};
  }
};

}  // namespace

const CryptFormat& ClassicCrypts() {
  static const ClassicFormat format;
  return format;
}

}  // namespace quorvane

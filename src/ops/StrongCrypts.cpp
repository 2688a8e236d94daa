#include "ops/StrongCrypts.h"

#include <cstring>
#include <memory>
#include <vector>

#include "format/CryptHeader.h"
#include "format/StrongFormat.h"
#include "methods/KeyDerivation.h"
#include "methods/MethodRoutines.h"
#include "methods/StrongRoutines.h"
#include "ops/CommandTexts.h"
#include "ops/Desktop.h"
#include "ops/StreamCrypts.h"
#include "platform/CFile.h"
#include "platform/Secret.h"

namespace quorvane {

namespace {

constexpr char kNoMemoryText[] = QUORVANE_TEXT(
    "Core",
    "There is not enough memory to derive the key of this crypt. Close other programs and try "
    "again.");
constexpr char kLaterFormatText[] = QUORVANE_TEXT(
    "Core",
    "This crypt was made by a later version of Quorvane and cannot be decrypted by this one.");
// The same when the bytes before the damage have already gone to a stream.
constexpr char kDamagedStreamText[] = QUORVANE_TEXT(
    "Core",
    "This crypt is damaged or has been altered, so it cannot be decrypted. The output stops "
    "where the damage was found: what was written before it is authentic but incomplete. The "
    "crypt is kept.");
constexpr char kNameTooLongText[] = QUORVANE_TEXT(
    "Core",
    "The original name recorded in this crypt is too long to be kept in a Strong crypt, so it "
    "cannot be upgraded. The crypt is kept.");

// Derives the key under a meter of its own that shows shownPath and can be cancelled; a cancel
// (cancelledText) and a lack of memory are told.
strong::WatchedKey DeriveUnderMeter(const SecretBuffer& password,
                                    const strong::Parameters& parameters,
                                    const std::string& shownPath, const char* cancelledText,
                                    Desktop& desktop) {
  strong::WatchedKey derived;
  {
    const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
    meter->BeginStep(QUORVANE_TEXT("Core", "Deriving the key from your password..."), shownPath,
                     FillText(QUORVANE_TEXT("Core", "Argon2id: %1 MiB of memory, %2 passes"),
                              {std::to_string(strong::CostOf(parameters).memoryMiB),
                               std::to_string(parameters.passes)}));
    derived = strong::DeriveKeyWatched(password.view(), parameters, *meter);
    meter->DestroyWindow();
  }
  if (derived.end == strong::WatchedKey::End::Cancelled) {
    desktop.Message(cancelledText, MessageIcon::Stop);
  } else if (derived.end == strong::WatchedKey::End::NoMemory) {
    desktop.Message(kNoMemoryText, MessageIcon::Stop);
  }
  return derived;
}

// How a derivation that gave no key ends the command.
Outcome EndOf(const strong::WatchedKey& derived) {
  return derived.end == strong::WatchedKey::End::Cancelled ? Outcome::Cancelled : Outcome::Failed;
}

class StrongNewCrypt final : public NewCrypt {
 public:
  StrongNewCrypt(strong::Parameters parameters, strong::Key key, strong::FileInfo info,
                 PlainSource source)
      : m_parameters(parameters),
        m_key(std::move(key)),
        m_info(std::move(info)),
        m_source(std::move(source)) {}

  bool Write(CFile& target, Desktop& desktop) override {
    const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
    const strong::RunEnd end = strong::EncryptStrong(m_key, m_parameters, m_info, m_source.read,
                                                     m_source.path, target, *meter);
    if (end == strong::RunEnd::Done) return true;
    desktop.Message(kCancellingEncryptionText, MessageIcon::Stop);
    return false;
  }

  // The crypt decrypts, chunk by verified chunk, to the bytes the source now gives.
  bool GivesBack(CFile& crypt) override {
    strong::OpenedCrypt opened;
    if (strong::OpenCryptWithKey(crypt, m_key.Copy(), opened) != strong::OpenVerdict::Opened ||
        opened.info.length != m_source.length) {
      return false;
    }
    // One buffer for the whole read-back: the batches come one at a time, on this thread.
    std::vector<unsigned char> held;
    const strong::PlainSink compare =
        [this, &held](std::uint64_t offset, const unsigned char* bytes, std::size_t count, bool) {
          if (held.size() < count) held.resize(count);
          m_source.read(offset, held.data(), count);
          return std::memcmp(held.data(), bytes, count) == 0;
        };
    QuietProgressMeter meter;  // the read-back is not shown
    return strong::DecryptStrong(opened, crypt, compare, m_source.path, meter) ==
               strong::RunEnd::Done &&
           m_source.unchanged();
  }

 private:
  strong::Parameters m_parameters;
  strong::Key m_key;
  strong::FileInfo m_info;
  PlainSource m_source;
};

class StrongUnlockedCrypt final : public UnlockedCrypt {
 public:
  StrongUnlockedCrypt(CFile& crypt, strong::OpenedCrypt opened)
      : m_crypt(crypt), m_opened(std::move(opened)) {}

  const std::string& RecordedName() const override { return m_opened.info.name; }
  // Standard input's bytes record no name.
  bool NamesItsContents() const override {
    return m_opened.version == strong::kFormatVersion || !m_opened.info.name.empty();
  }

  // A folder is restored as a folder; anything else as a file.
  Restored Restore(const std::string& targetName, const FileNames* givenNames,
                   Desktop& desktop) override {
    if (!HoldsFolder()) return RestoreIntoFile(*this, targetName, givenNames, desktop);
    return RestoreFolder(m_opened, m_crypt, targetName, desktop);
  }

  BodyEnd DecryptInto(CFile& target, Desktop& desktop) override {
    const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
    switch (strong::DecryptStrong(m_opened, m_crypt, target, *meter)) {
      case strong::RunEnd::Done:
        break;
      case strong::RunEnd::Cancelled:
        desktop.Message(kCancellingDecryptionText, MessageIcon::Stop);
        return BodyEnd::Cancelled;
      case strong::RunEnd::Damaged:
        desktop.Message(kDamagedCryptText, MessageIcon::Stop);
        return BodyEnd::Damaged;
    }
    ApplyFileStamp(target, RecordedStamp());
    return BodyEnd::Done;
  }

  // Each chunk is authenticated before its bytes are written, so damage cuts the output short
  // at the first chunk that fails, and only authentic bytes have gone out.
  BodyEnd DecryptToStream(CFile& output, Desktop& desktop) override {
    const strong::PlainSink toStream = [&output](std::uint64_t, const unsigned char* bytes,
                                                 std::size_t count, bool) {
      output.Write(bytes, count);
      return true;
    };
    switch (ReadChunks(toStream, output.GetFilePath(), desktop)) {
      case strong::RunEnd::Done:
        return BodyEnd::Done;
      case strong::RunEnd::Cancelled:
        desktop.Message(kCancellingDecryptionText, MessageIcon::Stop);
        return BodyEnd::Cancelled;
      case strong::RunEnd::Damaged:
        break;
    }
    desktop.Message(kDamagedStreamText, MessageIcon::Stop);
    return BodyEnd::Damaged;
  }

  // Every chunk read and authenticated (and a folder's every entry); nothing written.
  BodyCheck CheckBody(Desktop& desktop) override {
    if (HoldsFolder()) return CheckFolder(m_opened, m_crypt, desktop, m_checkedContents);
    const strong::PlainSink discard = [](std::uint64_t, const unsigned char*, std::size_t, bool) {
      return true;
    };
    switch (ReadChunks(discard, m_crypt.GetFilePath(), desktop)) {
      case strong::RunEnd::Done:
        return BodyCheck::Intact;
      case strong::RunEnd::Cancelled:
        return BodyCheck::Cancelled;
      case strong::RunEnd::Damaged:
        break;
    }
    return BodyCheck::Damaged;
  }

  std::string CheckedContents() const override { return m_checkedContents; }

  // The permission bits the crypt records (authenticated with the rest), less set-id and sticky:
  // a private file comes back private whatever mode the crypt file took on the way.
  unsigned RestoredPermissions() const override { return m_opened.info.mode & 0777u; }

  // The body gives its bytes only in order, so the source has no reader.
  PlainSource Plaintext() override {
    PlainSource source;
    source.name = m_opened.info.name;
    source.length = m_opened.info.length;
    source.stamp = RecordedStamp();
    source.path = m_crypt.GetFilePath();
    return source;
  }

 private:
  // Every chunk, verified, into sink under a progress meter that shows shownPath.
  strong::RunEnd ReadChunks(const strong::PlainSink& sink, const std::string& shownPath,
                            Desktop& desktop) {
    const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
    return strong::DecryptStrong(m_opened, m_crypt, sink, shownPath, *meter);
  }

  bool HoldsFolder() const {
    return m_opened.version == strong::kStreamFormatVersion &&
           m_opened.contents == strong::StreamContents::Folder;
  }

  FileStamp RecordedStamp() const {
    return {m_opened.info.mode, m_opened.info.mtimeSeconds, m_opened.info.mtimeNanoseconds};
  }

  CFile& m_crypt;
  strong::OpenedCrypt m_opened;
  std::string m_checkedContents;
};

class StrongFormat final : public CryptFormat {
 public:
  std::optional<Refusal> SourceRefusal(const PlainSource& source) const override {
    if (source.name.size() <= strong::kMaxNameBytes) return std::nullopt;
    return Refusal{kNameTooLongText, MessageIcon::Stop, Outcome::Refused};
  }

  // Derives the key before the crypt exists; the header is written with the body.
  Made<NewCrypt> Prepare(const PlainSource& source, const SecretBuffer& password,
                         std::string_view /*methodName*/, Desktop& desktop) const override {
    const strong::Parameters parameters = strong::FreshParameters();
    strong::WatchedKey derived =
        DeriveUnderMeter(password, parameters, source.path, kCancellingEncryptionText, desktop);
    if (!derived.key) return {nullptr, EndOf(derived)};
    strong::FileInfo info{source.name, source.length, source.stamp.mode, source.stamp.mtimeSeconds,
                          source.stamp.mtimeNanoseconds};
    // Contents known only at their end make a stream crypt.
    if (source.kind != SourceKind::File) {
      return {NewStreamCrypt(parameters, std::move(*derived.key), std::move(info), source)};
    }
    return {std::make_unique<StrongNewCrypt>(parameters, std::move(*derived.key), std::move(info),
                                             source)};
  }

  // Checked with the password itself, before any output exists: a wrong password, a damaged
  // header or information chunk, a later format or a lack of memory are told.
  Made<UnlockedCrypt> Unlock(CFile& crypt, const CryptHeader& /*header*/,
                             const SecretBuffer& password, Desktop& desktop) const override {
    const strong::HeaderCheck checked = strong::CheckCryptHeader(crypt);
    strong::OpenVerdict verdict = checked.verdict;
    strong::OpenedCrypt opened;
    if (verdict == strong::OpenVerdict::Opened) {
      // The cost is paid for every password tried: a crypt that asks for much more than this
      // program ever asks is opened only with the user's leave.
      if (strong::IsCostly(checked.parameters)) {
        const strong::DerivationCost cost = strong::CostOf(checked.parameters);
        if (!desktop.ConfirmCostlyCrypt(cost.seconds, cost.memoryMiB)) {
          return {nullptr, Outcome::Cancelled};
        }
      }
      strong::WatchedKey derived = DeriveUnderMeter(
          password, checked.parameters, crypt.GetFilePath(), kCancellingDecryptionText, desktop);
      if (!derived.key) return {nullptr, EndOf(derived)};
      verdict = strong::OpenCryptWithKey(crypt, std::move(*derived.key), opened);
    }
    switch (verdict) {
      case strong::OpenVerdict::Opened:
        return {std::make_unique<StrongUnlockedCrypt>(crypt, std::move(opened))};
      case strong::OpenVerdict::WrongPassword:
        desktop.Message(kWrongPasswordText, MessageIcon::Exclamation);
        return {nullptr, Outcome::Refused, true};
      case strong::OpenVerdict::UnsupportedVersion:
        desktop.Message(kLaterFormatText, MessageIcon::Stop);
        break;
      case strong::OpenVerdict::NoMemory:
        desktop.Message(kNoMemoryText, MessageIcon::Stop);
        break;
      case strong::OpenVerdict::NotStrong:
      case strong::OpenVerdict::Damaged:
        desktop.Message(kDamagedCryptText, MessageIcon::Stop);
        break;
    }
    return {nullptr, Outcome::Refused};
  }
};

}  // namespace

const CryptFormat& StrongCrypts() {
  static const StrongFormat format;
  return format;
}

}  // namespace quorvane

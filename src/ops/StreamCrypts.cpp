/*
 * Builds Strong stream crypts. StreamNewCrypt seals the source's contents into the target chunk by
 * chunk, then checks the written crypt by reopening it with the same key. PullFrom and
 * PullToTheEnd turn a StreamOpener into a puller that yields the decrypted bytes until the end.
 */
#include "ops/StreamCrypts.h"

#include <memory>

#include "format/StrongFormat.h"
#include "methods/MeterWindow.h"
#include "methods/MethodRoutines.h"
#include "methods/StreamRoutines.h"
#include "ops/Desktop.h"
#include "platform/CFile.h"
#include "platform/CoreTexts.h"

namespace quorvane {

namespace {

// Any source kind other than Folder, standard input included, is recorded as plain bytes.
strong::StreamContents ContentsOf(SourceKind kind) {
  return kind == SourceKind::Folder ? strong::StreamContents::Folder
                                    : strong::StreamContents::Bytes;
}

class StreamNewCrypt final : public NewCrypt {
 public:
  StreamNewCrypt(strong::Parameters parameters, strong::Key key, strong::FileInfo info,
                 PlainSource source)
      : m_parameters(parameters),
        m_key(std::move(key)),
        m_info(std::move(info)),
        m_source(std::move(source)) {}

  // The contents go into the crypt as they come; the source moves the meter.
  bool Write(CFile& target, Desktop& desktop) override {
    const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
    meter->Begin(m_source.kind == SourceKind::Folder ? QUORVANE_TEXT("Core", "Encrypting Folder:")
                                                     : QUORVANE_TEXT("Core", "Encrypting File:"),
                 m_source.path, target.GetFilePath(),
                 QUORVANE_TEXT("Core", "Using Strong Encryption Method"));
    // Holds the meter's window while sealing, and it is destroyed on both exits.
    detail::MeterWindow window(*meter);
    strong::StreamSealer sealer(m_key, m_parameters, ContentsOf(m_source.kind), m_info, target);
    const ContentsSink seal = [&sealer](const unsigned char* bytes, std::size_t count) {
      sealer.Write(bytes, count);
    };
    // The source feeds each block to the sealer and returns false on cancel. The crypt is then
    // left unfinished, because Finish is never called.
    if (!m_source.writeContents(seal, *meter)) {
      window.Destroy();
      desktop.Message(kCancellingEncryptionText, MessageIcon::Stop);
      return false;
    }
    // Finish runs only after every byte was given to the sealer.
    sealer.Finish();
    meter->SetPercent(100);
    window.Destroy();
    return true;
  }

  // The crypt, opened with the key and read chunk by verified chunk to its last, gives back what
  // the source now holds.
  bool GivesBack(CFile& crypt) override {
    // A source that cannot be read again, such as standard input, can never be confirmed.
    if (!m_source.givesBack) return false;
    strong::OpenedCrypt opened;
    // The crypt must open with a copy of the key, which keeps m_key usable. It must also be the
    // stream version and hold the same kind of contents as the source.
    if (strong::OpenCryptWithKey(crypt, m_key.Copy(), opened) != strong::OpenVerdict::Opened ||
        opened.version != strong::kStreamFormatVersion ||
        opened.contents != ContentsOf(m_source.kind)) {
      return false;
    }
    strong::StreamOpener opener(opened, crypt);
    const ContentsPuller pull = PullFrom(opener);
    // The source compares its contents with the pulled bytes. Pulling to the end then verifies
    // every remaining chunk, and the source must still be unchanged after the read-back.
    return m_source.givesBack(pull) && PullToTheEnd(pull) && m_source.unchanged();
  }

 private:
  strong::Parameters m_parameters;
  strong::Key m_key;
  strong::FileInfo m_info;
  PlainSource m_source;
};

}  // namespace

ContentsPuller PullFrom(strong::StreamOpener& opener) {
  return [&opener](const unsigned char*& bytes, std::size_t& count) {
    for (;;) {
      // Loops only to skip an empty chunk. Each other step returns.
      switch (opener.Next(bytes, count)) {
        case strong::StreamOpener::Step::Bytes:
          // Only an empty stream has an empty chunk, and it is the last: on to the end.
          if (count == 0) continue;
          return true;
        case strong::StreamOpener::Step::End:
          // A count of 0 tells the caller the stream has ended, which is how PullToTheEnd knows to
          // stop.
          count = 0;
          return true;
        case strong::StreamOpener::Step::Damaged:
          return false;
      }
    }
  };
}

// Pulls and drops chunks until the end, so every chunk gets verified. Any damaged chunk makes the
// result false.
bool PullToTheEnd(const ContentsPuller& pull) {
  const unsigned char* bytes = nullptr;
  std::size_t count = 0;
  do {
    if (!pull(bytes, count)) return false;
  } while (count > 0);
  return true;
}

std::unique_ptr<NewCrypt> NewStreamCrypt(strong::Parameters parameters, strong::Key key,
                                         strong::FileInfo info, PlainSource source) {
  return std::make_unique<StreamNewCrypt>(parameters, std::move(key), std::move(info),
                                          std::move(source));
}

}  // namespace quorvane

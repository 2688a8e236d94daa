/*
 * Checks or restores a folder held in a Strong crypt. Both paths open a StreamOpener on the crypt
 * and wrap it in MeteredPull, so the meter follows the crypt's bytes and can cancel. Both also
 * require every chunk after the archive's end to be pulled and verified. CheckFolder only counts
 * the archive's entries, to describe what the crypt holds. RestoreFolder picks a free name,
 * extracts into an OutputFolder and reveals the folder under its name only after the extraction
 * completed.
 */
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

#include "format/RestoredName.h"
#include "methods/BlockLoop.h"
#include "methods/MeterWindow.h"
#include "methods/StreamRoutines.h"
#include "ops/CommandTexts.h"
#include "ops/Desktop.h"
#include "ops/StreamCrypts.h"
#include "platform/CFile.h"
#include "platform/OutputFolder.h"
#include "services/ArchiveReader.h"
#include "services/FolderExtraction.h"
#include "services/FolderReadBack.h"

namespace quorvane {

namespace {

constexpr char kHostileArchiveText[] = QUORVANE_TEXT(
    "Core",
    "This crypt holds a folder that cannot be restored safely: %1. Nothing was restored, and the "
    "crypt is kept.");
constexpr char kCannotCreateFolderText[] =
    QUORVANE_TEXT("Core", "Unable to create the restored folder.");

// targetName when nothing stands there, or the name the user gives instead; nullopt when none.
std::optional<std::string> FreeFolderName(std::string name, Desktop& desktop) {
  struct stat st {};
  // lstat does not follow links, so anything at the name, a dangling link too, counts as taken.
  // The user is asked until a free name is given or the question is cancelled.
  while (lstat(name.c_str(), &st) == 0) {
    std::optional<std::string> other = desktop.AskOtherFolderName(name);
    if (!other) return std::nullopt;
    name = std::move(*other);
  }
  return name;
}

// The chunks of the crypt, verified one by one, as the archive's bytes; the meter moves with
// the crypt's bytes read and cancels the pull.
class MeteredPull {
 public:
  MeteredPull(strong::StreamOpener& opener, ProgressMeter& meter)
      : m_opener(opener), m_pull(PullFrom(opener)), m_meter(meter) {}

  // A pull ends with false both on cancel and on a failed chunk; m_cancelled is what tells the two
  // apart for the caller.
  bool operator()(const unsigned char*& bytes, std::size_t& count) {
    if (m_meter.IsCancelled()) {
      m_cancelled = true;
      return false;
    }
    if (!m_pull(bytes, count)) return false;
    const std::uint64_t total = m_opener.CryptLength();
    // Bytes read are clamped to the crypt's length, and the meter is left alone for an empty
    // crypt, so the percentage never divides by zero.
    const std::uint64_t done = std::min(m_opener.CryptBytesRead(), total);
    if (total > 0) m_meter.SetPercent(detail::PercentDone(total - done, total));
    return true;
  }
  bool Cancelled() const noexcept { return m_cancelled; }

 private:
  strong::StreamOpener& m_opener;
  ContentsPuller m_pull;
  ProgressMeter& m_meter;
  bool m_cancelled = false;
};

// What the extraction's end tells the user; Completed when it restored the whole folder.
Outcome TellExtraction(const Extraction& made, bool cancelled, Desktop& desktop) {
  if (cancelled) {
    desktop.Message(kDecryptCancelledText, MessageIcon::Stop);
    return Outcome::Cancelled;
  }
  // Refused puts made.why into the hostile archive text. SourceFailed breaks out to the damaged
  // crypt message.
  switch (made.end) {
    case Extraction::End::Done:
      return Outcome::Completed;
    case Extraction::End::Refused:
      desktop.Message(FillText(kHostileArchiveText, {made.why}), MessageIcon::Stop);
      return Outcome::Failed;
    case Extraction::End::SourceFailed:
      break;
  }
  desktop.Message(kDamagedCryptText, MessageIcon::Stop);
  return Outcome::Failed;
}

// Extracts the archive into the open folder under a meter; how it ended.
Outcome Extract(const strong::OpenedCrypt& opened, CFile& crypt, OutputFolder& folder,
                Desktop& desktop) {
  const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
  meter->Begin(QUORVANE_TEXT("Core", "Decrypting Folder:"), crypt.GetFilePath(), folder.FinalName(),
               QUORVANE_TEXT("Core", "Using Strong Encryption Method"));
  detail::MeterWindow window(*meter);
  strong::StreamOpener opener(opened, crypt);
  MeteredPull pull(opener, *meter);
  // The reader pulls through the same MeteredPull, so the archive read moves the meter and stops
  // on cancel.
  ArchiveReader reader(
      [&pull](const unsigned char*& bytes, std::size_t& count) { return pull(bytes, count); },
      opened.info.name);
  const std::string shown = folder.FinalName();
  Extraction made =
      ExtractFolderArchive(reader, folder.Descriptor(), shown, [&](const std::string& entry) {
        // Each extracted entry is shown with the crypt's bytes read so far and its length.
        meter->ShowProgress(entry, opener.CryptBytesRead(), opener.CryptLength());
      });
  // Every chunk up to the last must verify, also those past the archive's end.
  if (made.end == Extraction::End::Done) {
    const ContentsPuller rest = [&pull](const unsigned char*& bytes, std::size_t& count) {
      return pull(bytes, count);
    };
    // A chunk past the archive's end that fails to verify turns a finished extraction into
    // SourceFailed, which is reported as a damaged crypt.
    if (!PullToTheEnd(rest)) made.end = Extraction::End::SourceFailed;
  }
  window.Destroy();
  // A cancel is reported before any end reason, since a cancelled pull also makes the extraction
  // stop early.
  return TellExtraction(made, pull.Cancelled(), desktop);
}

}  // namespace

BodyCheck CheckFolder(const strong::OpenedCrypt& opened, CFile& crypt, Desktop& desktop,
                      std::string& contents) {
  const std::unique_ptr<ProgressMeter> meter = desktop.NewProgressMeter();
  meter->Begin(QUORVANE_TEXT("Core", "Decrypting Folder:"), crypt.GetFilePath(), "",
               QUORVANE_TEXT("Core", "Using Strong Encryption Method"));
  detail::MeterWindow window(*meter);
  strong::StreamOpener opener(opened, crypt);
  MeteredPull pull(opener, *meter);
  const ContentsPuller source = [&pull](const unsigned char*& bytes, std::size_t& count) {
    return pull(bytes, count);
  };
  // The archive is counted without writing anything. It is intact only when the count succeeds and
  // every remaining chunk verifies.
  const std::optional<FolderCount> count = CountFolderArchive(source, opened.info.name);
  const bool intact = count && PullToTheEnd(source);
  window.Destroy();
  // Cancelled comes before Damaged because a cancel also leaves the count or the rest of the pull
  // unfinished.
  if (pull.Cancelled()) return BodyCheck::Cancelled;
  if (!intact) return BodyCheck::Damaged;
  // contents is written only for an intact crypt; on any other result it is left as it was.
  contents = FillText(
      QUORVANE_TEXT("Core", "The crypt holds the folder %1 (files: %2, folders: %3, links: %4)."),
      {VisibleName(opened.info.name), std::to_string(count->files), std::to_string(count->folders),
       std::to_string(count->links)});
  return BodyCheck::Intact;
}

Restored RestoreFolder(const strong::OpenedCrypt& opened, CFile& crypt,
                       const std::string& targetName, Desktop& desktop) {
  std::optional<std::string> name = FreeFolderName(targetName, desktop);
  if (!name) return NothingRestored(Outcome::Refused);
  OutputFolder folder;
  CFileException cause(CFileException::none, *name);
  // On failure, Begin fills cause, which OpenFailed shows with the text.
  if (!folder.Begin(*name, &cause)) {
    desktop.OpenFailed(kCannotCreateFolderText, cause);
    return NothingRestored(Outcome::Failed);
  }
  const Outcome extracted = Extract(opened, crypt, folder, desktop);
  // A cancel, a refused archive or a damaged crypt all return without revealing the folder, with
  // the extraction's outcome.
  if (extracted != Outcome::Completed) return NothingRestored(extracted);
  // Something took the name meanwhile: it stays as it is, and the folder takes another name.
  while (!folder.RevealAs(*name)) {
    name = desktop.AskOtherFolderName(*name);
    if (!name) return NothingRestored(Outcome::Refused);
  }
  return {Outcome::Completed, folder.FinalName(), true, RestoredKind::Folder};
}

}  // namespace quorvane

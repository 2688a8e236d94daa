/*
 * Wraps a folder as an Original whose PlainSource writes the folder's archive through a walk and
 * reads a crypt back against that walk. FolderOriginal stats the folder and finds its top name; on
 * failure it returns null and fills the caller's CFileException cause. The walk runs only when
 * writeContents is called. It fills m_walk, which the read back, the wipe and the texts about
 * left-out and changed entries all use, so these must come after it. The crypt name check refuses
 * a crypt whose folder is this folder or lies under it.
 */
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "format/RestoredName.h"
#include "methods/BlockLoop.h"
#include "ops/FolderWipe.h"
#include "ops/Original.h"
#include "platform/CoreTexts.h"
#include "platform/HiddenList.h"
#include "platform/ProgressMeter.h"
#include "services/FolderArchive.h"
#include "services/FolderReadBack.h"

namespace quorvane {

namespace {

// The folder's own name, its path's last component; nullopt for the root, which has none.
std::optional<std::string> TopNameOf(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  std::string name = SplitPath(path).name;
  // An empty, ".", ".." or "/" last component is replaced by the last component of the resolved
  // real path, so "." inside /home/a gives "a".
  if (name.empty() || name == "." || name == ".." || name == "/") {
    char real[PATH_MAX];
    if (realpath(folder.c_str(), real) == nullptr) return std::nullopt;
    name = SplitPath(real).name;
  }
  // The root still has no name after resolution, and neither has a path that resolves to nothing
  // usable.
  if (name.empty() || name == "/" || name == "." || name == "..") return std::nullopt;
  return name;
}

// The real path of a folder, nullopt when it has none.
std::optional<std::string> RealPath(const std::string& path) {
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) return std::nullopt;
  return std::string(real);
}

class OneFolderOriginal final : public Original {
 public:
  OneFolderOriginal(std::string folder, std::string topName, const struct stat& st,
                    FolderSurvey survey)
      : m_folder(std::move(folder)), m_survey(survey) {
    m_source.kind = SourceKind::Folder;
    m_source.name = std::move(topName);
    m_source.path = m_folder;
    // Only the permission bits of the mode (07777) go into the stamp, with the modification time
    // to the nanosecond.
    m_source.stamp = {static_cast<std::uint32_t>(st.st_mode & 07777),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec),
                      static_cast<std::uint32_t>(st.st_mtim.tv_nsec)};
    // The crypt is kept whatever changed while it was read; IncompleteText says what did.
    m_source.unchanged = [] { return true; };
    // The callback captures this, so the PlainSource is usable only while this object lives; each
    // call walks the folder again and replaces m_walk.
    m_source.writeContents = [this](const ContentsSink& sink, ProgressMeter& meter) {
      return Walk(sink, meter);
    };
    // It reads m_walk.entries, so it must be called after writeContents; before that, the list of
    // entries is empty.
    m_source.givesBack = [this](const ContentsPuller& pull) {
      return ArchiveGivesBackFolder(pull, m_folder, m_source.name, m_walk.entries);
    };
  }

  const PlainSource& Source() const override { return m_source; }
  // A crypt is a file: the folder's bits without the execute ones.
  unsigned CryptPermissions() const override { return m_source.stamp.mode & 0666; }

  bool WipeAndDelete(bool cryptGivesBack, const std::string& cryptName, Desktop& desktop) override {
    return WipeAndDeleteFolder(m_folder, m_walk.entries, cryptGivesBack, cryptName, desktop);
  }

  std::string LeftOutText() const override {
    if (m_walk.leftOut.empty()) return {};
    return ListedNames(QUORVANE_TEXT("Core",
                                     "These entries of %1 are no files, folders or links, and were "
                                     "left out of the crypt:%2"),
                       m_folder, m_walk.leftOut);
  }

  std::string IncompleteText() const override {
    if (m_walk.changed.empty()) return {};
    return ListedNames(
        QUORVANE_TEXT("Core",
                      "These files of %1 changed while they were being read, so the "
                      "crypt may not hold them as they now stand. The crypt was kept; "
                      "nothing was wiped or deleted:%2"),
        m_folder, m_walk.changed);
  }

  // A crypt in the folder would be walked into itself, and keep the folder from being emptied.
  std::string CryptNameRefusal(const std::string& cryptName) const override {
    const std::optional<std::string> folder = RealPath(m_folder);
    // A bare file name puts the crypt in the current folder, "."; otherwise the crypt's folder is
    // the folder part of its path.
    const std::string cryptFolder =
        cryptName.find('/') == std::string::npos ? "." : SplitPath(cryptName).folder;
    const std::optional<std::string> inside = RealPath(cryptFolder);
    // A refusal needs both real paths to resolve and the crypt's folder to equal the folder or
    // start with it plus "/". With folder /a/b, a crypt in /a/b/c is refused but one in /a/bc is
    // not. When either path cannot be resolved, nothing is refused.
    if (!folder || !inside || (*inside != *folder && inside->rfind(*folder + "/", 0) != 0)) {
      return {};
    }
    return QUORVANE_TEXT("Core",
                         "The crypt of a folder cannot be made inside that folder. Process "
                         "aborted.");
  }

  void Close() override {}

 private:
  // The folder's archive into the sink; the meter shows the file being read and the bytes of
  // the whole folder. False when cancelled.
  bool Walk(const ContentsSink& sink, ProgressMeter& meter) {
    const std::uint64_t total = m_survey.bytes;
    int lastPercent = 0;
    // The walk calls this with each path and the bytes read so far; returning false, once the
    // meter is cancelled, stops the walk.
    const WalkProgress progress = [&](const std::string& path, std::uint64_t bytes) {
      meter.ShowProgress(path, bytes, total);
      // Bytes are clamped to the surveyed total, so a folder that grew during the walk cannot make
      // total - done wrap around.
      const std::uint64_t done = std::min(bytes, total);
      // PercentDone gets the bytes still left and the total. An empty folder (total 0) stays at 0,
      // and the meter is set only when the percentage rises.
      const int percent = total == 0 ? 0 : detail::PercentDone(total - done, total);
      if (percent > lastPercent) {
        lastPercent = percent;
        meter.SetPercent(percent);
      }
      return !meter.IsCancelled();
    };
    m_walk = WriteFolderArchive(m_folder, m_source.name, sink, progress);
    return !m_walk.cancelled;
  }

  std::string m_folder;
  FolderSurvey m_survey;
  PlainSource m_source;
  FolderWalk m_walk;
};

}  // namespace

std::unique_ptr<Original> FolderOriginal(const std::string& folder, CFileException* cause) {
  struct stat st {};
  const std::optional<std::string> top = TopNameOf(folder);
  if (stat(folder.c_str(), &st) != 0 || !top) {
    // When the folder has no top name, EACCES is reported instead of errno, since stat may have
    // succeeded.
    const int error = top ? errno : EACCES;
    if (cause) *cause = CFileException(CFileException::CauseFromErrno(error), folder, error);
    return nullptr;
  }
  // The survey runs here, before any walk; its byte count is the total the meter measures against.
  return std::make_unique<OneFolderOriginal>(folder, *top, st, SurveyFolder(folder));
}

}  // namespace quorvane

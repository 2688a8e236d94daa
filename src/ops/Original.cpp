/*
 * Opens the original by kind, checking in order for the standard stream name, then a folder, then
 * anything else as a file.
 */
#include "ops/Original.h"

#include <sys/stat.h>

#include "platform/CFile.h"

namespace quorvane {

std::unique_ptr<Original> OpenOriginal(const std::string& name, CFileException* cause) {
  if (name == kStandardStreamName) return StandardInputOriginal();
  struct stat st {};
  // stat follows symbolic links, so a link to a folder counts as the folder. A failed stat falls
  // through to the file open, which puts the cause in *cause.
  if (stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return FolderOriginal(name, cause);
  auto file = std::make_unique<CFile>();
  if (!file->Open(name, CFile::modeRead | CFile::shareExclusive, cause)) return nullptr;
  return FileOriginal(std::move(file), name);
}

}  // namespace quorvane

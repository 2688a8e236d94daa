#include "platform/OutputFile.h"

#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/HiddenList.h"
#include "platform/Temporaries.h"

namespace quorvane {

OutputFile::~OutputFile() {
  if (m_done || m_temporary.empty()) return;
  // The error that brought us here is the one the user is told about; a temporary that cannot
  // be removed on top of it stays, recognisable by its name.
  m_file.Abort();
  unlink(m_temporary.c_str());
  UnregisterTemporary(m_temporary);
}

bool OutputFile::Prepare(const std::string& finalName, CFileException* error) {
  m_finalName = finalName;
  struct stat st;
  if (lstat(finalName.c_str(), &st) != 0) {
    m_replaces = false;
    const int osError = errno;
    if (osError == ENOENT) return true;  // a missing folder shows when the temporary is made
    // A name the file system cannot hold (too long, a file as a folder) fails here, as its
    // creation would, not at the rename.
    if (error) *error = CFileException(CFileException::CauseFromErrno(osError), finalName, osError);
    return false;
  }
  m_replaces = true;
  if (S_ISLNK(st.st_mode)) {
    // The rename replaces the link, but a link to the input names the input: refused as a
    // create through it would be.
    CFile behind;
    CFileException cause(CFileException::none, finalName);
    if (behind.Open(finalName, CFile::modeRead | CFile::shareExclusive, &cause) ||
        cause.GetCause() != CFileException::sharingViolation) {
      return true;
    }
    if (error) *error = cause;
    return false;
  }
  // Opening for writing, without truncating, makes the checks a create in place would make.
  if (!m_existing.Open(finalName, CFile::modeWrite | CFile::modeNoFollow | CFile::shareExclusive,
                       error)) {
    return false;
  }
  if (IsListedHidden(finalName)) {
    m_existing.Abort();
    if (error) *error = CFileException(CFileException::accessDenied, finalName, EACCES);
    return false;
  }
  return true;
}

void OutputFile::PrepareReplacing(const std::string& finalName) {
  m_finalName = finalName;
  m_replaces = true;
}

bool OutputFile::Begin(CFileException* error) {
  // Those an earlier run left are named once, before this run's own stands among them.
  NoteLeftoversBeside(m_finalName);
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string temporary = TemporaryNameFor(m_finalName);
    CFileException cause(CFileException::none, temporary);
    {
      // Made and known together: a signal that ends the program finds it either way.
      const SignalsHeldBack held;
      if (m_file.Open(temporary,
                      CFile::modeCreateNew | CFile::modeReadWrite | CFile::shareExclusive,
                      &cause)) {
        RegisterTemporary(temporary);
        m_temporary = temporary;
        m_file.SetFilePath(m_finalName);
        return true;
      }
    }
    if (cause.GetOsError() != EEXIST) {
      // The temporary is made in the final name's folder: a folder that is missing, or where
      // files may not be made, is the cause.
      if (error) *error = CFileException(cause.GetCause(), FolderName(), cause.GetOsError());
      return false;
    }
  }
  if (error) *error = CFileException(CFileException::accessDenied, FolderName(), EEXIST);
  return false;
}

std::string OutputFile::FolderName() const {
  return m_finalName.find('/') == std::string::npos ? "." : SplitPath(m_finalName).folder;
}

bool OutputFile::Reveal(unsigned permissions, bool replace) {
  m_file.Flush();
  m_file.SetPermissions(UnderUmask(permissions));
  if (m_replaces || replace) {
    CFile::Rename(m_temporary, m_finalName, m_finalName);
  } else if (!CFile::RenameNoReplace(m_temporary, m_finalName, m_finalName)) {
    return false;
  }
  m_done = true;
  UnregisterTemporary(m_temporary);
  m_file.Close();
  m_existing.Abort();  // it was replaced; nothing was written to it
  CFile::SyncDirectoryOf(m_finalName);
  return true;
}

bool OutputFile::RevealAs(const std::string& name, unsigned permissions) {
  const std::string finalName = m_finalName;
  const bool replaces = m_replaces;
  m_finalName = name;
  m_replaces = false;
  m_file.SetFilePath(name);
  if (Reveal(permissions)) return true;
  m_finalName = finalName;
  m_replaces = replaces;
  m_file.SetFilePath(finalName);
  return false;
}

void OutputFile::Discard() {
  if (m_done || m_temporary.empty()) return;
  m_done = true;
  m_file.Abort();
  m_existing.Abort();
  CFile::Remove(m_temporary);
  UnregisterTemporary(m_temporary);
}

unsigned OutputFile::UnderUmask(unsigned permissions) {
  unsigned mask = 0;
  bool known = false;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<unsigned>(std::strtoul(line.c_str() + 6, nullptr, 8));
      known = true;
      break;
    }
  }
  if (!known) {
    const mode_t old = umask(077);
    umask(old);
    mask = static_cast<unsigned>(old);
  }
  return permissions & 0777 & ~mask;
}

}  // namespace quorvane

/*
 * Builds the user-facing message of a file error and maps errno values to causes. The constructor
 * formats the text once for std::runtime_error, so what() and GetErrorText give the same words.
 * GetErrorText formats again from the stored cause and name. Template picks a text with one hole,
 * %1, and Format fills it with the file name through FillText.
 */
#include "platform/CFileException.h"

#include <cerrno>

#include "platform/CoreTexts.h"

namespace quorvane {

namespace {

// Each case returns a template whose only hole is %1. CauseFromErrno never yields directoryFull,
// so its text is reached only when the cause is passed in directly.
const char* Template(CFileException::Cause cause) {
  switch (cause) {
    case CFileException::fileNotFound:
      return QUORVANE_TEXT("Core", "%1 was not found.");
    case CFileException::badPath:
      return QUORVANE_TEXT("Core", "%1 contains an invalid path.");
    case CFileException::tooManyOpenFiles:
      return QUORVANE_TEXT("Core", "%1 could not be opened because there are too many open files.");
    case CFileException::accessDenied:
      return QUORVANE_TEXT("Core", "Access to %1 was denied.");
    case CFileException::invalidFile:
      return QUORVANE_TEXT("Core", "An unsupported or invalid file handle was associated with %1.");
    case CFileException::removeCurrentDir:
      return QUORVANE_TEXT("Core", "%1 could not be removed because it is the current directory.");
    case CFileException::directoryFull:
      return QUORVANE_TEXT("Core", "%1 could not be created because the directory is full.");
    case CFileException::badSeek:
      return QUORVANE_TEXT("Core", "Seek failed on %1");
    case CFileException::hardIO:
      return QUORVANE_TEXT("Core", "A hardware I/O error was reported while accessing %1.");
    case CFileException::sharingViolation:
      return QUORVANE_TEXT("Core", "A sharing violation occurred while accessing %1.");
    case CFileException::lockViolation:
      return QUORVANE_TEXT("Core", "A locking violation occurred while accessing %1.");
    case CFileException::diskFull:
      return QUORVANE_TEXT("Core", "Disk full while accessing %1.");
    case CFileException::endOfFile:
      return QUORVANE_TEXT("Core", "An attempt was made to access %1 past its end.");
    // none and generic share the unspecified text below the switch.
    case CFileException::none:
    case CFileException::generic:
      break;
  }
  return QUORVANE_TEXT("Core", "An unspecified error occurred while accessing %1.");
}

std::string Format(CFileException::Cause cause, const std::string& fileName) {
  return FillText(Template(cause), {fileName});
}

}  // namespace

// The base is built before the members, so Format still reads fileName here, before m_strFileName
// moves it away; moving it first would leave the message with an empty name.
CFileException::CFileException(Cause cause, std::string fileName, int osError)
    : std::runtime_error(Format(cause, fileName)),
      m_cause(cause),
      m_strFileName(std::move(fileName)),
      m_osError(osError) {}

// Formatted anew on each call rather than taken from what().
std::string CFileException::GetErrorText() const {
  return Format(m_cause, m_strFileName);
}

// For example, EACCES gives accessDenied, and an errno with no case (EINVAL) gives generic.
CFileException::Cause CFileException::CauseFromErrno(int error) noexcept {
  switch (error) {
    // Zero means no error was recorded.
    case 0:
      return none;
    case ENOENT:
      return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return badPath;
    case EMFILE:
    case ENFILE:
      return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return accessDenied;
    case EBADF:
      return invalidFile;
    case EBUSY:
      return removeCurrentDir;
    case ESPIPE:
      return badSeek;
    case EIO:
      return hardIO;
    // A flock(LOCK_EX | LOCK_NB) refused because another open holds the lock fails with
    // EWOULDBLOCK, reported as a sharing violation.
    case EWOULDBLOCK:
    case ETXTBSY:
      return sharingViolation;
    case EDEADLK:
    case ENOLCK:
      return lockViolation;
    // EFBIG, a file grown past its allowed size, is shown to the user as a full disk.
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return diskFull;
    default:
      return generic;
  }
}

}  // namespace quorvane

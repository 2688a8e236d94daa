/*
 * Checks that CFileException turns each cause into a message naming the file, and that it keeps
 * the cause and OS error it was given. It also checks that CauseFromErrno maps POSIX errno values
 * onto those causes. Both tests walk tables, one row per cause or errno value.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/CFileException.h"

namespace quorvane::test {
namespace {

using E = CFileException;

// The name holds a space, so a message that stopped at whitespace would fail. The OS error 5 is
// only checked to come back unchanged.
TEST(CFileExceptionText, EveryCauseNamesTheFile) {
  const struct {
    E::Cause cause;
    const char* text;
  } cases[] = {
      {E::none, "An unspecified error occurred while accessing /t/a b."},
      {E::generic, "An unspecified error occurred while accessing /t/a b."},
      {E::fileNotFound, "/t/a b was not found."},
      {E::badPath, "/t/a b contains an invalid path."},
      {E::tooManyOpenFiles, "/t/a b could not be opened because there are too many open files."},
      {E::accessDenied, "Access to /t/a b was denied."},
      {E::invalidFile, "An unsupported or invalid file handle was associated with /t/a b."},
      {E::removeCurrentDir, "/t/a b could not be removed because it is the current directory."},
      {E::directoryFull, "/t/a b could not be created because the directory is full."},
      {E::badSeek, "Seek failed on /t/a b"},
      {E::hardIO, "A hardware I/O error was reported while accessing /t/a b."},
      {E::sharingViolation, "A sharing violation occurred while accessing /t/a b."},
      {E::lockViolation, "A locking violation occurred while accessing /t/a b."},
      {E::diskFull, "Disk full while accessing /t/a b."},
      {E::endOfFile, "An attempt was made to access /t/a b past its end."},
  };
  for (const auto& c : cases) {
    const E error(c.cause, "/t/a b", 5);
    EXPECT_EQ(error.GetErrorText(), c.text);
    // what() must give the same text as GetErrorText, so a handler catching std::exception sees
    // the same message.
    EXPECT_STREQ(error.what(), c.text);
    // none and generic share one message, so GetCause is the only way to tell them apart.
    EXPECT_EQ(error.GetCause(), c.cause);
    EXPECT_EQ(error.GetOsError(), 5);
  }
  // A name holding "%1" or bytes that are not UTF-8 is put in once, unchanged.
  EXPECT_EQ(E(E::diskFull, "%1\xff").GetErrorText(), "Disk full while accessing %1\xff.");
}

TEST(CFileExceptionText, CauseFromErrno) {
  const struct {
    int error;
    E::Cause cause;
  } cases[] = {
      {ENOENT, E::fileNotFound},
      {ENOTDIR, E::badPath},
      {ENAMETOOLONG, E::badPath},
      {ELOOP, E::badPath},
      {EMFILE, E::tooManyOpenFiles},
      {ENFILE, E::tooManyOpenFiles},
      {EACCES, E::accessDenied},
      {EPERM, E::accessDenied},
      {EROFS, E::accessDenied},
      {EISDIR, E::accessDenied},
      {EBADF, E::invalidFile},
      {ESPIPE, E::badSeek},
      {EIO, E::hardIO},
      {EWOULDBLOCK, E::sharingViolation},
      {EDEADLK, E::lockViolation},
      {ENOLCK, E::lockViolation},
      {ENOSPC, E::diskFull},
      {EDQUOT, E::diskFull},
      {EFBIG, E::diskFull},
      {EINVAL, E::generic},
      {EBUSY, E::removeCurrentDir},
      {0, E::none},
  };
  // errno 0 maps to none and EINVAL to generic. The streamed number names the failing row.
  for (const auto& c : cases) EXPECT_EQ(E::CauseFromErrno(c.error), c.cause) << c.error;
}

}  // namespace
}  // namespace quorvane::test

#pragma once

#include <string>

#include "platform/CFile.h"

namespace quorvane {

// An output (a crypt, a decrypted file) that appears under its final name only when it is
// complete. It is written to a temporary in the destination folder, created exclusively (never
// through a link), mode 0600 and locked while it is written, and renamed onto the final name by
// Reveal(). Until then the final name is untouched: a cancel, a file error, a signal or a crash
// never leaves an incomplete file there, nor changes the file that was there. The temporary is
// named "<final name>.quorvane-partial-XXXXXX", so that one left by a crash is recognisable.
//
// Use: Prepare() checks the final name, then (with the user's consent when ReplacesExisting())
// Begin() creates the temporary, File() is written, and Reveal() puts it in place. An output
// that is destroyed unrevealed takes its temporary with it.
class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Checks that an output may be written under finalName, as creating it in place would: a
  // file there must be a regular file that may be written (not read-only), is not listed
  // hidden and is not open (the input itself, by any path, is open). A file there is held open
  // and locked until the output is revealed or dropped. A symbolic link there is not written
  // through: the rename replaces it (one that leads to an open file is refused like that file).
  // False with the cause in *error.
  bool Prepare(const std::string& finalName, CFileException* error = nullptr);
  // Instead of Prepare(), for an output that replaces an input this process holds open and
  // locked (a file rewritten as a whole): nothing there is checked or opened.
  void PrepareReplacing(const std::string& finalName);
  // True when something stands under the final name (a file or a link), so that revealing the
  // output replaces it.
  bool ReplacesExisting() const noexcept { return m_replaces; }
  // Creates the temporary; false with the cause in *error (a missing folder, a folder where
  // files may not be made, no room, ...), which names the folder. Errors on the temporary name
  // the final name.
  bool Begin(CFileException* error = nullptr);

  CFile& File() noexcept { return m_file; }
  const std::string& FinalName() const noexcept { return m_finalName; }

  // Flushes the temporary, gives it permissions (the source's permission bits under the
  // umask), renames it onto the final name and syncs the folder. Replaces only what stood
  // there at Prepare() unless replace is set: false, with nothing changed, when a file took
  // the free name meanwhile. Throws CFileException naming the final name.
  bool Reveal(unsigned permissions, bool replace = false);
  // Reveals the output under another name, which it must not replace: false, nothing changed,
  // when that name is taken. The final name becomes that name.
  bool RevealAs(const std::string& name, unsigned permissions);
  // Closes and removes the temporary; throws when it cannot be removed. Does nothing once
  // revealed or dropped.
  void Discard();

  // The permission bits a new file asked for with these bits gets under the process's umask.
  static unsigned UnderUmask(unsigned permissions);

 private:
  std::string FolderName() const;

  CFile m_file;
  CFile m_existing;  // the file under the final name, held until it is replaced
  std::string m_finalName;
  std::string m_temporary;
  bool m_replaces = false;
  bool m_done = false;
};

}  // namespace quorvane

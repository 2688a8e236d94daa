#pragma once

#include <string>

#include "platform/CFileException.h"

namespace quorvane {

// A folder (a restored one) that appears under its final name only when it is complete, as
// OutputFile does for a file: it is made empty under a temporary name beside the final one,
// "<final name>.quorvane-partial-XXXXXX", mode 0700 and locked while it is filled, and renamed
// onto the final name by Reveal(), which never replaces or merges into anything standing
// there. Until then nothing stands under the final name; a cancel, a file error or an ending
// signal takes the temporary folder with everything in it.
class OutputFolder {
 public:
  OutputFolder() = default;
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Makes the temporary folder beside finalName; false with the cause in *error, which names
  // the folder it was to be made in.
  bool Begin(const std::string& finalName, CFileException* error = nullptr);
  // The temporary folder, open.
  int Descriptor() const noexcept { return m_fd; }
  const std::string& FinalName() const noexcept { return m_finalName; }

  // Makes everything in the folder durable (the file system's writes flushed), renames it onto
  // the final name and syncs the folder around it. False, with nothing changed, when something
  // took the final name meanwhile. Throws CFileException naming the final name.
  bool Reveal();
  // The same under another name, which becomes the final name.
  bool RevealAs(const std::string& name);
  // Removes the temporary folder and all it holds; does nothing once revealed.
  void Discard() noexcept;

 private:
  std::string m_finalName;
  std::string m_temporary;
  int m_parentFd = -1;  // the folder the temporary one stands in
  int m_fd = -1;
  bool m_done = false;
};

}  // namespace quorvane

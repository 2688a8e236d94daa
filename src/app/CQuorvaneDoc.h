#pragma once

#include <string>

namespace quorvane {

// The window title of the document template: the part of the main window's caption after the
// document's title.
inline constexpr char kDocWindowTitle[] = "Quorvane";

// The one, always empty document of the window. No command opens or saves a document, so it
// holds nothing but its title.
class CQuorvaneDoc {
 public:
  const std::string& GetTitle() const { return m_strTitle; }

 private:
  std::string m_strTitle = "Untitled";
};

// The main window's caption: the document's title, " - ", the template's window title.
std::string FrameCaption(const CQuorvaneDoc& document);

}  // namespace quorvane

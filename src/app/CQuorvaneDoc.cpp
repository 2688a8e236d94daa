/*
 * Builds the main window's caption from the document's title.
 */
#include "app/CQuorvaneDoc.h"

namespace quorvane {

std::string FrameCaption(const CQuorvaneDoc& document) {
  return document.GetTitle() + " - " + kDocWindowTitle;
}

}  // namespace quorvane

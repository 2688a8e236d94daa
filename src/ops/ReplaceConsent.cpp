#include "ops/ReplaceConsent.h"

#include "ops/Desktop.h"
#include "platform/OutputFile.h"

namespace quorvane {

bool ReplaceAgreed(const FileNames& names, const std::string& finalName) {
  return names.replaceAgreed && names.target == finalName;
}

bool RevealOutput(OutputFile& output, unsigned permissions, Desktop& desktop) {
  if (output.Reveal(permissions)) return true;
  if (desktop.ConfirmReplace(output.FinalName())) return output.Reveal(permissions, true);
  output.Discard();
  return false;
}

}  // namespace quorvane

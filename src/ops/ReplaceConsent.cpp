#include "ops/ReplaceConsent.h"

#include "ops/Desktop.h"
#include "platform/OutputFile.h"

namespace quorvane {

bool ReplaceAgreed(const FileNames& names, const std::string& finalName) {
  return names.replaceAgreed && names.target == finalName;
}

Outcome BeginOutput(OutputFile& output, const std::string& finalName, const FileNames* names,
                    const char* failureText, Desktop& desktop) {
  if (finalName.empty() || !output.Prepare(finalName)) {
    desktop.Message(failureText, MessageIcon::Stop);
    return Outcome::Failed;
  }
  if (output.ReplacesExisting() && !(names && ReplaceAgreed(*names, finalName)) &&
      !desktop.ConfirmReplace(finalName)) {
    return Outcome::Cancelled;
  }
  if (!output.Begin()) {
    desktop.Message(failureText, MessageIcon::Stop);
    return Outcome::Failed;
  }
  return Outcome::Completed;
}

bool RevealOutput(OutputFile& output, unsigned permissions, Desktop& desktop) {
  if (output.Reveal(permissions)) return true;
  if (desktop.ConfirmReplace(output.FinalName())) return output.Reveal(permissions, true);
  output.Discard();
  return false;
}

}  // namespace quorvane

#include "ops/ReplaceConsent.h"

#include "ops/Desktop.h"
#include "platform/CoreTexts.h"
#include "platform/OutputFile.h"

namespace quorvane {

bool ReplaceAgreed(const FileNames& names, const std::string& finalName) {
  return names.replaceAgreed && names.target == finalName;
}

Outcome BeginOutput(OutputFile& output, const std::string& finalName, const FileNames* names,
                    const OutputTexts& texts, Desktop& desktop) {
  CFileException refused(CFileException::none, finalName);
  if (finalName.empty() || !output.Prepare(finalName, &refused)) {
    desktop.OpenFailed(texts.failure, refused);
    return Outcome::Failed;
  }
  if (output.ReplacesExisting() && !(names && ReplaceAgreed(*names, finalName)) &&
      !desktop.ConfirmReplace(finalName)) {
    if (texts.cancelled) desktop.Message(texts.cancelled, MessageIcon::Information);
    return Outcome::Cancelled;
  }
  // The output is made beside its final name and renamed onto it, so its folder must take a new
  // file even where a file of that name stands, which could be rewritten in place: the refusal
  // says why.
  CFileException cause(CFileException::none, finalName);
  if (!output.Begin(&cause)) {
    if (output.ReplacesExisting()) {
      desktop.Message(FillText(texts.failureWithCause, {cause.GetErrorText()}), MessageIcon::Stop);
    } else {
      desktop.OpenFailed(texts.failure, cause);
    }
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

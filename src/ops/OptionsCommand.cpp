#include "ops/Commands.h"
#include "ops/Desktop.h"
#include "platform/CFileException.h"
#include "platform/CoreTexts.h"
#include "settings/OptionsProfile.h"

namespace quorvane {

Outcome OnFileOptions(AppState& app, Desktop& desktop, const std::string& /*pendingFile*/) {
  AppOptions edited = app.options;
  if (!desktop.EditOptions(edited)) return Outcome::Cancelled;
  app.options = edited;
  // All eight, even when nothing changed.
  if (!app.profile) return Outcome::Completed;
  if (const int error = app.profile->Save(app.options); error != 0) {
    // The profile stays as it was; the new options hold for this run.
    const CFileException cause(CFileException::CauseFromErrno(error), app.profile->Path(), error);
    desktop.Message(FillText(QUORVANE_TEXT("Core",
                                           "The options were not saved. %1 The new options "
                                           "apply until the program ends."),
                             {cause.GetErrorText()}),
                    MessageIcon::Exclamation);
    return Outcome::Failed;
  }
  return Outcome::Completed;
}

}  // namespace quorvane

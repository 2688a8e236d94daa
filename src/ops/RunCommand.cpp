/*
 * Runs one command with the pending file name taken from the app state. It turns a file error or
 * memory exhaustion into a message instead of letting it escape, and finally names the leftovers
 * of interrupted runs.
 */
#include <new>
#include <string>
#include <utility>

#include "ops/Commands.h"
#include "ops/Desktop.h"
#include "platform/CFileException.h"
#include "platform/CoreTexts.h"
#include "platform/Temporaries.h"

namespace quorvane {

namespace {

// Names, after the run, the files that interrupted runs left beside the outputs of this one.
void TellLeftovers(Desktop& desktop) {
  for (const std::string& leftover : TakeLeftovers()) {
    desktop.Message(FillText(QUORVANE_TEXT("Core",
                                           "A file left by an interrupted run stands beside it: "
                                           "%1. It may hold decrypted data: delete it when you no "
                                           "longer need it."),
                             {leftover}),
                    MessageIcon::Exclamation);
  }
}

}  // namespace

Outcome RunCommand(Command command, AppState& app, Desktop& desktop) {
  // Taking the name clears it at once, so a command started while this one runs sees no pending
  // file.
  const std::string pendingFile = std::exchange(app.m_strPendingFile, std::string());
  // Failed is kept when the command throws, since no outcome came back.
  Outcome outcome = Outcome::Failed;
  try {
    outcome = command(app, desktop, pendingFile);
  } catch (const CFileException& error) {
    desktop.ReportFileError(error);
  } catch (const std::bad_alloc&) {
    desktop.Message(QUORVANE_TEXT("Core", "Not enough memory to complete the operation."),
                    MessageIcon::Stop);
  }
  // Runs on every path, errors included, so leftovers are always reported once the command is
  // over.
  TellLeftovers(desktop);
  return outcome;
}

}  // namespace quorvane

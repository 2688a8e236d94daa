#include <new>
#include <string>
#include <utility>

#include "ops/Commands.h"
#include "ops/Desktop.h"
#include "platform/CFileException.h"
#include "platform/CoreTexts.h"

namespace quorvane {

Outcome RunCommand(Command command, AppState& app, Desktop& desktop) {
  const std::string pendingFile = std::exchange(app.m_strPendingFile, std::string());
  try {
    return command(app, desktop, pendingFile);
  } catch (const CFileException& error) {
    desktop.ReportFileError(error);
  } catch (const std::bad_alloc&) {
    desktop.Message(QUORVANE_TEXT("Core", "Not enough memory to complete the operation."),
                    MessageIcon::Stop);
  }
  return Outcome::Failed;
}

}  // namespace quorvane

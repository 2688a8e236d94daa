/*
 * Reads a crypt's statistics and shows them. An unreadable file is reported with its OS error, and
 * a file that is not a crypt is refused.
 */
#include <optional>
#include <string>

#include "ops/CommandTexts.h"
#include "ops/Commands.h"
#include "ops/Desktop.h"
#include "services/CryptStatistics.h"

namespace quorvane {

Outcome ShowCryptStatistics(const std::string& cryptName, Desktop& desktop) {
  const StatisticsReading reading = ReadCryptStatistics(cryptName);
  switch (reading.result) {
    case StatisticsReading::Result::CannotOpen:
      // The OS error recorded by the reading becomes a CFileException, so the message gives the
      // usual cause text.
      desktop.OpenFailed(QUORVANE_TEXT("Core", "Unable to open file to read statistics from."),
                         CFileException(CFileException::CauseFromErrno(reading.osError), cryptName,
                                        reading.osError));
      return Outcome::Failed;
    case StatisticsReading::Result::NotACrypt:
      desktop.Message(kNotACryptText, MessageIcon::Exclamation);
      // Refused rather than Failed: the file opened, but it holds no crypt.
      return Outcome::Refused;
    case StatisticsReading::Result::Ok:
      break;
  }
  desktop.ShowStatistics(reading.statistics);
  return Outcome::Completed;
}

Outcome OnFileStatistics(AppState& /*app*/, Desktop& desktop, const std::string& /*pendingFile*/) {
  const std::optional<std::string> cryptName = desktop.AskStatisticsFile();
  // Closing the file prompt without a name ends the command as Cancelled, with no message.
  if (!cryptName) return Outcome::Cancelled;
  return ShowCryptStatistics(*cryptName, desktop);
}

}  // namespace quorvane

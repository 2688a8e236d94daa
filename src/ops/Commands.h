#pragma once

#include <string>

#include "ops/AppState.h"
#include "platform/CoreTexts.h"

namespace quorvane {

class Desktop;

// How a command ended, for callers that report it (the CLI's exit status). The window ignores it.
enum class Outcome {
  Completed,  // the operation did all it set out to do
  Cancelled,  // the user cancelled or declined
  Refused,    // a check refused the input (wrong password, not a crypt, empty name, ...)
  Failed,     // an open, create or file error ended it
};

// What a decryption put in place: a file, or a whole folder.
enum class RestoredKind { File, Folder };

// The five commands and the statistics routine, run on the application state and a desktop.
// pendingFile is the file handed over by a drop or the command line (empty when none): Encrypt
// and Decrypt preset it as their locked source, Open dispatches it; the others ignore it.
Outcome OnFileEncrypt(AppState& app, Desktop& desktop, const std::string& pendingFile);
// Encrypts a folder into one Strong crypt beside it, FOLDER.crp: the folder chooser (unless a
// folder is pending, as a dropped one is), then the password.
Outcome OnFileEncryptFolder(AppState& app, Desktop& desktop, const std::string& pendingFolder);
Outcome OnFileDecrypt(AppState& app, Desktop& desktop, const std::string& pendingFile);
Outcome OnFileOpen(AppState& app, Desktop& desktop, const std::string& pendingFile);
Outcome OnFileStatistics(AppState& app, Desktop& desktop, const std::string& pendingFile);
Outcome OnFileOptions(AppState& app, Desktop& desktop, const std::string& pendingFile);
Outcome ShowCryptStatistics(const std::string& cryptName, Desktop& desktop);

// Decrypts cryptName into an open descriptor (standard output) named outputName in messages,
// with the decryption's checks and messages; the descriptor stays the caller's. The crypt is
// never deleted, and nothing written can be taken back: a cancel or a short crypt is reported
// and not Completed. An empty cryptName is Cancelled.
Outcome DecryptToOutput(const std::string& cryptName, Desktop& desktop, int descriptor,
                        const std::string& outputName);
// Checks the pending crypt against a password, writing nothing: the decryption's checks and
// messages up to the password, then the body (CheckCryptBody). Cancelled without one.
Outcome OnFileCheck(AppState& app, Desktop& desktop, const std::string& pendingFile);

// Turns a classic crypt (the pending one, or one the user picks) into a Strong crypt of the same
// original, under the same name: asks the classic password, then a new one with the reason why,
// and streams the classic body through its decryption into the Strong encryption, so no
// plaintext file is ever written. The classic crypt is replaced only once the new one is
// complete and on the disk. Trashed and Strong crypts are refused.
Outcome OnFileUpgrade(AppState& app, Desktop& desktop, const std::string& pendingFile);

// Why an upgrade asks for a new password.
inline constexpr char kNewPasswordReasonText[] =
    QUORVANE_TEXT("Core",
                  "The old password is given away by the classic crypt's signature, so the Strong "
                  "crypt needs a new one.");

using Command = Outcome (*)(AppState& app, Desktop& desktop, const std::string& pendingFile);

// The command-level guard: takes the pending name out of app.m_strPendingFile (so it is empty
// from the start of the command, whatever its end) and runs the command with it; hands a
// CFileException to Desktop::ReportFileError (and a failed allocation to a stop message) and
// returns Failed for either. The one catch of the program besides the CLI's. A command started
// while this one runs (the meter pumps events) finds no pending name unless a new drop set one.
Outcome RunCommand(Command command, AppState& app, Desktop& desktop);

}  // namespace quorvane

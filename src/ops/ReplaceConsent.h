#pragma once

#include <string>

#include "ops/Commands.h"

namespace quorvane {

class Desktop;
class OutputFile;
struct FileNames;

// True when the user already agreed to replace finalName while choosing it (a save dialog asked),
// so that the operation does not ask a second time.
bool ReplaceAgreed(const FileNames& names, const std::string& finalName);

// Makes ready an output under finalName: checks the name (the input itself by any name, a
// read-only or hidden file, a missing folder), asks before replacing a file there unless the
// user agreed in names (nullptr: no names dialog), and creates the temporary. A failure shows
// failureText (stop icon). Completed when the output may be written; otherwise how the command
// ends.
Outcome BeginOutput(OutputFile& output, const std::string& finalName, const FileNames* names,
                    const char* failureText, Desktop& desktop);

// Reveals a finished output under its final name. When a file took that name while the output
// was written, the user is asked before it is replaced; on No the output is dropped and false
// comes back, with nothing changed. File errors pass through.
bool RevealOutput(OutputFile& output, unsigned permissions, Desktop& desktop);

}  // namespace quorvane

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

// The texts a command shows when its output cannot be begun.
struct OutputTexts {
  const char* failure;              // the name refused (stop icon)
  const char* failureWithCause;     // the same with %1 the cause, when the folder refused
  const char* cancelled = nullptr;  // No to the replace question (information); none: silent
};

// Makes ready an output under finalName: checks the name (the input itself by any name, a
// read-only or hidden file), asks before replacing a file there unless the user agreed in names
// (nullptr: no names dialog), and creates the temporary in the name's folder. Completed when
// the output may be written; otherwise how the command ends, the user told with texts.
Outcome BeginOutput(OutputFile& output, const std::string& finalName, const FileNames* names,
                    const OutputTexts& texts, Desktop& desktop);

// Reveals a finished output under its final name. When a file took that name while the output
// was written, the user is asked before it is replaced; on No the output is dropped and false
// comes back, with nothing changed. File errors pass through.
bool RevealOutput(OutputFile& output, unsigned permissions, Desktop& desktop);

}  // namespace quorvane

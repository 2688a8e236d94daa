#pragma once

#include <string>

namespace quorvane {

class Desktop;
class OutputFile;
struct FileNames;

// True when the user already agreed to replace finalName while choosing it (a save dialog asked),
// so that the operation does not ask a second time.
bool ReplaceAgreed(const FileNames& names, const std::string& finalName);

// Reveals a finished output under its final name. When a file took that name while the output
// was written, the user is asked before it is replaced; on No the output is dropped and false
// comes back, with nothing changed. File errors pass through.
bool RevealOutput(OutputFile& output, unsigned permissions, Desktop& desktop);

}  // namespace quorvane

#pragma once

#include <optional>
#include <string>

namespace quorvane {

class CryptHeader;
class Desktop;

// The file a crypt decrypts to when the user gave no name, from the name recorded in its header.
// A recorded absolute path whose folder is the crypt's own folder is used as it stands; one
// elsewhere is written only where the user agreed (AskRecordedPlace): there, or into the
// crypt's folder under its last component. Any other name is restored into the crypt's folder.
struct HeaderTarget {
  std::string name;        // empty when the header's name names no file
  bool cancelled = false;  // the user chose Cancel: nothing is to be written
};
HeaderTarget TargetNameFromHeader(const CryptHeader& header, const std::string& cryptName,
                                  Desktop& desktop);
// The same for a name recorded elsewhere (inside a Strong crypt).
HeaderTarget TargetNameFromRecordedName(const std::string& recordedName,
                                        const std::string& cryptName, Desktop& desktop);

// Whether a recorded absolute path lies in the crypt's own folder (the same folder on the disk,
// by whatever name).
bool RecordedInCryptFolder(const std::string& recordedPath, const std::string& cryptName);

}  // namespace quorvane

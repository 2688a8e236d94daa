#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The crypt-name rules. Each works on the file's own name, the last component of the path: a
// "." in a folder name never starts an extension, and a name whose only "." leads it
// (".profile") has none.

// The name with its extension (from the last "." of the file's name) replaced by extension, or
// with extension appended when the file's name has none.
std::string ReplaceExtension(const std::string& name, std::string_view extension);

// The crypt name proposed for a source: its extension replaced by ".crp".
// "/my.files/report.txt" gives "/my.files/report.crp", "/d/notes" gives "/d/notes.crp".
std::string DefaultCryptName(const std::string& source);

// The crypt name proposed for a folder: its name with ".crp" added, a "." in it kept
// ("/d/photos.2023/" gives "/d/photos.2023.crp").
std::string FolderCryptName(const std::string& folder);

// The crypt name with the extension ".CRP" forced on it, as the ForceCryptToHaveCRPExtention
// option asks: "/data/my.dir/report.doc" gives "/data/my.dir/report.CRP".
std::string ForceCrpExtension(const std::string& cryptName);

}  // namespace quorvane

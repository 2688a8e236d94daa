#pragma once

#include <memory>
#include <string>

#include "methods/StrongCrypto.h"
#include "methods/StrongRoutines.h"
#include "ops/CryptFormat.h"

namespace quorvane {

namespace strong {
class StreamOpener;
}

// The stream form of Strong crypts (format version 2): contents whose length is known only at
// their end (standard input, a folder's archive), sealed as they come. Made by the Strong format
// for a source that is not one file, once its key is derived.
std::unique_ptr<NewCrypt> NewStreamCrypt(strong::Parameters parameters, strong::Key key,
                                         strong::FileInfo info, PlainSource source);

}  // namespace quorvane

namespace quorvane {

// The contents of an opened stream crypt, pulled chunk by verified chunk (count 0 at the end,
// false at damage).
ContentsPuller PullFrom(strong::StreamOpener& opener);
// Pulls what is left, so that every chunk up to the last is verified; false at damage.
bool PullToTheEnd(const ContentsPuller& pull);

// Restores the folder an opened stream crypt holds under targetName, or under another name the
// user gives when something stands there (never merged into or replaced): built under a
// temporary name and revealed only once every chunk verified and every entry was restored; a
// hostile archive, damage, a cancel or a file error leave nothing behind. File errors propagate.
Restored RestoreFolder(const strong::OpenedCrypt& opened, CFile& crypt,
                       const std::string& targetName, Desktop& desktop);
// Checks every chunk of an opened folder crypt and every entry of its archive, writing
// nothing; when intact, contents says what the folder holds.
BodyCheck CheckFolder(const strong::OpenedCrypt& opened, CFile& crypt, Desktop& desktop,
                      std::string& contents);

}  // namespace quorvane

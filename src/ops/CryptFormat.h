#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "format/CryptMethod.h"
#include "ops/AppState.h"
#include "ops/Commands.h"
#include "platform/FileStamp.h"
#include "platform/Notices.h"

namespace quorvane {

class CFile;
class CryptHeader;
class Desktop;
class ProgressMeter;
class SecretBuffer;
struct FileNames;

// Reads count bytes of a new crypt's plaintext from offset into buffer; called from several
// threads at once, each on its own range.
using PlainReader =
    std::function<void(std::uint64_t offset, unsigned char* buffer, std::size_t count)>;

// Takes contents in order.
using ContentsSink = std::function<void(const unsigned char* bytes, std::size_t count)>;
// Writes all the contents into the sink, in order, moving the meter (begun by the caller) as it
// goes; false when the user cancelled there. File errors propagate.
using ContentsWriter = std::function<bool(const ContentsSink& sink, ProgressMeter& meter)>;
// Gives contents in order, a piece at a time: count 0 at their end; false when they cannot be
// had (damage, told by nobody yet). Bytes stay valid until the next call.
using ContentsPuller = std::function<bool(const unsigned char*& bytes, std::size_t& count)>;

// What a new crypt holds: one file, whose length is known before its bytes are read, or
// contents known only at their end.
enum class SourceKind {
  File,
  Stream,  // the bytes of standard input
  Folder,  // a folder, as a POSIX pax archive
};

// The bytes a new crypt is made of, and what it records of them: an original file being
// encrypted, or the body of a crypt being upgraded.
struct PlainSource {
  std::string name;  // the name the crypt records
  std::uint64_t length = 0;
  FileStamp stamp;   // permission bits and modification time
  std::string path;  // the file the meter shows as the source
  // The bytes by offset; empty where the crypt gives its bytes only in order.
  PlainReader read;
  // True while the source is as it was when this was made: the same file, as long, unchanged,
  // and every read got all it asked for. A source that changed while it was read makes no crypt.
  std::function<bool()> unchanged;
  // The open original, read from its current position (the block routines); nullptr where the
  // bytes come only through read.
  CFile* file = nullptr;

  // A stream or a folder: length and read are unused, and writeContents gives the bytes, once.
  SourceKind kind = SourceKind::File;
  ContentsWriter writeContents;
  // The read-back of such contents: true when those the crypt gives back (pulled in order) are
  // what the source now holds. Unset where they cannot be read again (standard input).
  std::function<bool(const ContentsPuller& pull)> givesBack;
};

// What a command is told when a step refuses: the text, its icon and how the command ends.
struct Refusal {
  std::string text;
  MessageIcon icon = MessageIcon::Stop;
  Outcome end = Outcome::Refused;
};

// Shows the refusal's text with its icon; how the command ends.
Outcome Tell(const Refusal& refusal, Desktop& desktop);

// The failure of a run whose source (the file named) changed while it was read.
Refusal ChangedWhileReadRefusal(const std::string& sourceName);

// A step that makes an object or ends the command (the user told why).
template <typename T>
struct Made {
  std::unique_ptr<T> object;
  Outcome end = Outcome::Completed;  // how the command ends when object is null
  // Unlock only: the password was wrong (the user was told); another one may be tried.
  bool wrongPassword = false;
};

// A new crypt, ready to be written once its output exists: its header built, or its key derived.
class NewCrypt {
 public:
  virtual ~NewCrypt() = default;
  // Writes the whole crypt into the empty target under a progress meter; false when the user
  // cancelled (and was told). File errors propagate.
  virtual bool Write(CFile& target, Desktop& desktop) = 0;
  // The read-back: true when the written crypt, read from its start, gives back the source's
  // bytes as they now stand, byte for byte. Read errors propagate.
  virtual bool GivesBack(CFile& crypt) = 0;
};

// How decrypting a body ended.
enum class BodyEnd {
  Done,           // every byte of the original given back
  Cancelled,      // the user cancelled (told): nothing written may be kept
  Damaged,        // the body failed its check (told): nothing written may be kept
  LengthDiffers,  // the body was not as long as recorded (told): what was written may be kept
};

enum class BodyCheck {
  Intact,     // the body is what the header says it is
  Damaged,    // cut short, grown, or (where the format can tell) altered
  Cancelled,  // the user cancelled a check that reads the body
};

// What a restore left.
struct Restored {
  Outcome end = Outcome::Completed;  // how the command ends when nothing stands under name
  std::string name;                  // what stands revealed (empty when nothing does)
  bool whole = true;                 // false: only part of the contents (the crypt was cut)
  RestoredKind kind = RestoredKind::File;
};

// A restore that ended with nothing revealed.
inline Restored NothingRestored(Outcome end) {
  return {end, std::string(), true, RestoredKind::File};
}

// A crypt whose password was accepted, positioned at its body. It reads the crypt file it was
// opened from, which its caller holds open.
class UnlockedCrypt {
 public:
  virtual ~UnlockedCrypt() = default;
  // The name the crypt records for its file, as its bytes stand.
  virtual const std::string& RecordedName() const = 0;
  // Decrypts the body into the empty target (a file that is revealed afterwards) under a
  // progress meter.
  virtual BodyEnd DecryptInto(CFile& target, Desktop& desktop) = 0;
  // Decrypts the body into an output that takes its bytes in order and keeps what it took
  // (standard output, a pipe).
  virtual BodyEnd DecryptToStream(CFile& output, Desktop& desktop) = 0;
  // Checks the whole body without writing anything.
  virtual BodyCheck CheckBody(Desktop& desktop) = 0;
  // The permission bits of the restored file (under the umask when revealed).
  virtual unsigned RestoredPermissions() const = 0;
  // The original's bytes and what the crypt records of it, for a crypt of another format.
  virtual PlainSource Plaintext() = 0;

  // False for contents that record no name of their own (standard input's), which restore only
  // under a name the user gives.
  virtual bool NamesItsContents() const { return true; }
  // A line on what the crypt holds once CheckBody found it intact (a folder's files), or empty.
  virtual std::string CheckedContents() const { return {}; }
  // Restores the contents under targetName (the user agreed to replace a file there when
  // givenNames says so): the output is made under a temporary name, decrypted into and revealed
  // as RestoreIntoFile does for a file.
  virtual Restored Restore(const std::string& targetName, const FileNames* givenNames,
                           Desktop& desktop);
};

// The restore of a crypt that holds one file: the output is begun under targetName (with the
// replace question), the body decrypted into it, and revealed with the restored permissions.
Restored RestoreIntoFile(UnlockedCrypt& unlocked, const std::string& targetName,
                         const FileNames* givenNames, Desktop& desktop);

// One crypt format: how a crypt is made, and how it is opened with its password.
class CryptFormat {
 public:
  virtual ~CryptFormat() = default;
  // Why this format cannot hold the source, checked before a new password is asked.
  virtual std::optional<Refusal> SourceRefusal(const PlainSource& source) const = 0;
  // Makes a new crypt of the source ready: methodName is the method's profile name.
  virtual Made<NewCrypt> Prepare(const PlainSource& source, const SecretBuffer& password,
                                 std::string_view methodName, Desktop& desktop) const = 0;
  // Runs the decryption's checks, each with its message, on the crypt open from its start with
  // its header read; unlocks it when the password is right.
  virtual Made<UnlockedCrypt> Unlock(CFile& crypt, const CryptHeader& header,
                                     const SecretBuffer& password, Desktop& desktop) const = 0;
};

// The format of a method's crypts, from the method table.
const CryptFormat& FormatOf(const MethodEntry& method);
// The format a header says it is; the classic format for anything else (which refuses it).
const CryptFormat& FormatOfHeader(const CryptHeader& header);
// The first method of the table whose key comes from the password (Strong): what an upgrade
// makes, and what a method name that names no method gives.
const MethodEntry& ProtectingMethod();
// The method of a new crypt: the one the options' method text names, in any case. A text that
// names none gives ProtectingMethod(), and the user is told once per run (information icon), so
// that a typo in the profile never makes a crypt that protects nothing.
const MethodEntry& NewCryptMethod(AppState& app, Desktop& desktop);

}  // namespace quorvane

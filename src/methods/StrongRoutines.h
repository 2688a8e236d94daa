#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "format/StrongFormat.h"
#include "methods/StrongCrypto.h"

namespace quorvane {

class CFile;
class ProgressMeter;

namespace strong {

// Reads count bytes of the original from offset into buffer, a few whole chunks at a time (the
// last one short); called from two threads at once, each on its own range. Bytes the source no
// longer holds read as zero.
using PlainReader =
    std::function<void(std::uint64_t offset, unsigned char* buffer, std::size_t count)>;

// How a run ended. On a cancel the meter's window is already down; the caller says so.
enum class RunEnd { Done, Cancelled, Damaged };

// Writes a whole Strong crypt into the empty target, in order from its start (it may be a pipe):
// the header (from the key and parameters),
// the information chunk and the data chunks read through read. The meter shows sourcePath and
// the target, with the block loop's progress and cancel rules. Done or Cancelled; file errors
// propagate.
RunEnd EncryptStrong(const Key& key, const Parameters& parameters, const FileInfo& info,
                     const PlainReader& read, const std::string& sourcePath, CFile& target,
                     ProgressMeter& meter);

// A Strong crypt checked up to where output would begin: header sound, password right,
// information chunk authentic.
struct OpenedCrypt {
  std::string header;  // kHeaderBytes
  unsigned char version = kFormatVersion;
  StreamContents contents = StreamContents::Bytes;  // of a stream crypt (version 2)
  Parameters parameters;
  FileInfo info;  // its length that of the contents, as the crypt's length gives it
  Key chunkKey;   // the chunks' subkey (ChunkSubkey); the password's key is not kept
};

enum class OpenVerdict {
  Opened,
  NotStrong,
  UnsupportedVersion,
  Damaged,        // header out of range, length impossible, information chunk not authentic
  WrongPassword,  // the key check fails (a wrong password, or an altered salt or parameter)
  NoMemory,       // the key derivation's memory could not be had
};

// The crypt's header checked before any key is derived: Opened (with the parameters to derive
// the key with) when it is sound, in range and agrees with the crypt's length. Either version.
struct HeaderCheck {
  OpenVerdict verdict = OpenVerdict::Damaged;
  Parameters parameters;
};
HeaderCheck CheckCryptHeader(CFile& crypt);

// Reads and checks the crypt's header and first chunk; allocates the key derivation's memory
// only once the header's parameters are known to be in range.
OpenVerdict OpenCrypt(CFile& crypt, std::string_view password, OpenedCrypt& opened);
// The same with a key already derived (the read-back of a crypt just written).
OpenVerdict OpenCryptWithKey(CFile& crypt, Key key, OpenedCrypt& opened);

// Takes count verified bytes of the original at offset, a few whole chunks at a time (last: they
// end with the crypt's last chunk); false stops the run as Damaged. Called on the calling
// thread, in order from the start.
using PlainSink = std::function<bool(std::uint64_t offset, const unsigned char* bytes,
                                     std::size_t count, bool last)>;

// Decrypts the data chunks into sink, every chunk verified before its bytes are handed on.
// Damaged at the first chunk that does not verify. The meter shows targetPath.
RunEnd DecryptStrong(const OpenedCrypt& opened, CFile& crypt, const PlainSink& sink,
                     const std::string& targetPath, ProgressMeter& meter);
// Decrypts into the empty target, a chunk of zeros left as a hole. On Damaged the caller
// removes the target.
RunEnd DecryptStrong(const OpenedCrypt& opened, CFile& crypt, CFile& target, ProgressMeter& meter);

}  // namespace strong
}  // namespace quorvane

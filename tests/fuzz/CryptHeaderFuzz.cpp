// libFuzzer target: any bytes as a crypt, through the header reader, the statistics reader and
// the checks decryption makes before it writes anything. Each must refuse soundly: no crash,
// leak or undefined behaviour, whatever a crafted file holds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "format/PasswordSignature.h"
#include "format/RestoredName.h"
#include "ops/PasswordCheck.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "services/CryptStatistics.h"

namespace {

// One in-memory file for every input, opened by name as the operations open a crypt.
const std::string& InputFileName(int& descriptor) {
  static int fd = memfd_create("crypt", 0);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  descriptor = fd;
  return name;
}

void Consume(const std::string& bytes) {
  // Keeps the results alive so the optimiser cannot drop the work.
  static volatile std::size_t sink;
  sink = sink + bytes.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane;
  int fd = -1;
  const std::string& fileName = InputFileName(fd);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
    return 0;
  }

  try {
    CFile crypt;
    if (!crypt.Open(fileName, CFile::modeRead | CFile::shareExclusive)) return 0;
    const CryptHeader header = ReadCryptHeader(crypt);
    const std::uint64_t length = crypt.GetLength();
    crypt.Close();

    // The decryption's refusals, in its order: Trashed, an unsound header, the password.
    Consume(header.OriginalName());
    Consume(header.StoredSignature());
    Consume(ClampedSlice(header.Bytes(), kCryptFixedPart, size > 0 ? data[0] : 0));
    if (header.Method() != MethodTrashed && HeaderIsDecryptable(header, length)) {
      // A sound header holds a stored signature of at least one byte, and it matches itself.
      const std::string stored = header.StoredSignature();
      if (stored.empty() || !SignatureMatches(header, stored)) __builtin_trap();
      AnySignatureMatches(header, SignaturesForTypedPassword("password"));
      if (auto names = RestoredTargetNames(header.OriginalName(), "/tmp/mail/in.crp")) {
        Consume(names->inCryptFolder);
        if (names->recorded) Consume(VisibleName(*names->recorded));
      }
    }
    static_cast<void>(header.OriginalSize());

    const StatisticsReading reading = ReadCryptStatistics(fileName);
    Consume(reading.statistics.originalName);
    Consume(OriginalNameLabel(reading.statistics));
  } catch (const CFileException&) {
    // A read error is a sound refusal; an in-memory file gives none in practice.
  }
  return 0;
}

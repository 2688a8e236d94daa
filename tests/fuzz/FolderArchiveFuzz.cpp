// libFuzzer target: the reading end of folder crypts. The first byte chooses what the rest is:
// even, the archive inside a correctly sealed folder crypt, which is then opened chunk by
// verified chunk and extracted into an empty folder (a hostile archive must be refused before
// anything of it is written outside that folder); odd, the bytes of a crypt read by the stream
// reader under a fixed key. Neither may crash, leak or show undefined behaviour.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/StrongFormat.h"
#include "methods/StreamRoutines.h"
#include "methods/StrongRoutines.h"
#include "ops/StreamCrypts.h"
#include "platform/CFile.h"
#include "platform/CFileException.h"
#include "platform/TreeRemoval.h"
#include "services/ArchiveReader.h"
#include "services/FolderExtraction.h"

namespace {

using namespace quorvane;

// One in-memory file for every input, opened by name as the operations open a crypt.
const std::string& CryptFileName() {
  static const int fd = memfd_create("crypt", 0);
  static const std::string name = "/proc/self/fd/" + std::to_string(fd);
  return name;
}

strong::Key FixedKey() {
  strong::Key key;
  for (std::size_t i = 0; i < strong::kKeyBytes; ++i) key.data()[i] = static_cast<unsigned char>(i);
  return key;
}

strong::Parameters FixedParameters() {
  strong::Parameters parameters;
  parameters.passes = 1;
  parameters.memoryKiB = 8;
  return parameters;
}

// The folder the archives are extracted in, emptied after every input.
int ScratchFolder() {
  static const int fd = [] {
    char name[] = "/tmp/quorvane-fuzz-XXXXXX";
    if (mkdtemp(name) == nullptr) abort();
    return open(name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }();
  return fd;
}

void SealFolderCrypt(const std::uint8_t* archive, std::size_t size) {
  CFile target;
  if (!target.Open(CryptFileName(), CFile::modeCreate | CFile::modeWrite)) abort();
  strong::StreamSealer sealer(FixedKey(), FixedParameters(), strong::StreamContents::Folder,
                              strong::FileInfo{"top", 0, 0755, 0, 0}, target);
  sealer.Write(archive, size);
  sealer.Finish();
}

// Opens the crypt under the fixed key and reads it as a folder: every chunk, then every entry
// extracted into the scratch folder.
void ReadFolderCrypt() {
  CFile crypt;
  if (!crypt.Open(CryptFileName(), CFile::modeRead)) return;
  strong::OpenedCrypt opened;
  if (strong::OpenCryptWithKey(crypt, FixedKey(), opened) != strong::OpenVerdict::Opened ||
      opened.version != strong::kStreamFormatVersion) {
    return;
  }
  strong::StreamOpener opener(opened, crypt);
  ArchiveReader reader(PullFrom(opener), opened.info.name);
  if (mkdirat(ScratchFolder(), "top", 0700) != 0) abort();
  const int top = openat(ScratchFolder(), "top", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  try {
    ExtractFolderArchive(reader, top, "top", [](const std::string&) {});
  } catch (const CFileException&) {
  }
  close(top);
  RemoveTreeAt(ScratchFolder(), "top");
  // Nothing may have been made beside the extraction's folder.
  struct stat st {};
  if (fstatat(ScratchFolder(), "evil", &st, AT_SYMLINK_NOFOLLOW) == 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  try {
    if ((data[0] & 1) == 0) {
      SealFolderCrypt(data + 1, size - 1);
    } else {
      CFile crypt;
      if (!crypt.Open(CryptFileName(), CFile::modeCreate | CFile::modeWrite)) abort();
      crypt.Write(data + 1, size - 1);
    }
    ReadFolderCrypt();
  } catch (const CFileException&) {
  }
  return 0;
}

#include "ops/Original.h"

#include "platform/CFile.h"

namespace quorvane {

std::unique_ptr<Original> OpenOriginal(const std::string& name, CFileException* cause) {
  if (name == kStandardStreamName) return StandardInputOriginal();
  auto file = std::make_unique<CFile>();
  if (!file->Open(name, CFile::modeRead | CFile::shareExclusive, cause)) return nullptr;
  return FileOriginal(std::move(file), name);
}

}  // namespace quorvane

#include "format/CryptName.h"

namespace quorvane {

std::string ReplaceExtension(const std::string& name, std::string_view extension) {
  // In UTF-8 and every other encoding a Linux name may carry, "/" and "." bytes are always the
  // characters themselves, never part of a longer one.
  const std::size_t slash = name.rfind('/');
  const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot > fileStart;
  std::string result = hasExtension ? name.substr(0, dot) : name;
  result += extension;
  return result;
}

std::string DefaultCryptName(const std::string& source) {
  return ReplaceExtension(source, ".crp");
}

std::string FolderCryptName(const std::string& folder) {
  std::string name = folder;
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  return name + ".crp";
}

std::string ForceCrpExtension(const std::string& cryptName) {
  return ReplaceExtension(cryptName, ".CRP");
}

}  // namespace quorvane

/*
 * Works out where a decrypted file may be restored, from the name recorded in a crypt's header,
 * and formats paths for folder lookup and for display. RestoredTargetNames takes the last
 * component of the header name, refuses one that names no file, and places it beside the crypt.
 * VisibleName escapes control bytes and backslashes one byte at a time.
 */
#include "format/RestoredName.h"

#include <cstdio>

#include "format/Windows1252.h"

namespace quorvane {

namespace {

bool NamesAFile(std::string_view component) {
  return !component.empty() && component != "." && component != "..";
}

}  // namespace

std::optional<RestoredNames> RestoredTargetNames(std::string_view headerName,
                                                 std::string_view cryptPath) {
  // A 0 byte would silently cut the name short at the system call.
  if (headerName.find('\0') != std::string_view::npos) return std::nullopt;

  RestoredNames names;
  std::string component;
  if (!headerName.empty() && headerName.front() == '/') {
    // A name made here: its bytes are a Linux file name, "\" included.
    component = std::string(headerName.substr(headerName.rfind('/') + 1));
    names.recorded = std::string(headerName);
  } else {
    const std::size_t cut = headerName.find_last_of("\\/");
    component =
        DisplayName(cut == std::string_view::npos ? headerName : headerName.substr(cut + 1));
  }
  if (!NamesAFile(component)) return std::nullopt;

  const std::size_t slash = cryptPath.rfind('/');
  names.inCryptFolder = slash == std::string_view::npos
                            ? component  // the crypt is in the current folder
                            : std::string(cryptPath.substr(0, slash + 1)) + component;
  return names;
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // A path such as "/f" keeps the root rather than an empty folder.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string VisibleName(std::string_view name) {
  std::string visible;
  visible.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    const bool c1 = byte == 0xC2 && i + 1 < name.size() &&
                    static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || c1) {
      // A C1 control uses up its second byte and escapes the code point itself: bytes C2 85 become
      // "\x85".
      const unsigned value = c1 ? static_cast<unsigned char>(name[++i]) : byte;
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
      visible += escaped;
    } else if (byte == '\\') {
      visible += "\\\\";
    } else {
      visible += static_cast<char>(byte);
    }
  }
  return visible;
}

}  // namespace quorvane

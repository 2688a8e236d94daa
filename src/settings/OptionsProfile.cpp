/*
 * Reads and writes the application's options as key lines in one section of an INI profile. Load
 * and Save both walk kOptionKeys, so that table sets the keys, their order and their defaults. The
 * text work is left to ProfileValue and WithProfileValues, and the file work to ReadWholeFile and
 * ReplaceWholeFile. Save first resolves a symbolic link so that the file behind it is replaced and
 * the link stays. It also keeps an existing file's permission bits.
 */
#include "settings/OptionsProfile.h"

#include <pwd.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/WholeFile.h"
#include "settings/OptionKeys.h"
#include "settings/ProfileText.h"

namespace quorvane {

namespace {

// Tries HOME when it is set and non-empty, then the password database entry of the real user, then
// "/", so the path built on it is always absolute.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  // getpwuid_r fails when its strings need more than this buffer, and the fallback to "/" is then
  // taken.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir) {
    return found->pw_dir;
  }
  return "/";
}

// A flag is the decimal text of a 32-bit integer; anything else reads as the default.
int FlagFrom(const std::optional<std::string>& value, int fallback) {
  // Examples: "1" gives 1, "-3" gives -3, while "yes", "1.0" and "12x" give the fallback, because
  // from_chars must consume every byte; a number outside int's range also gives the fallback.
  if (!value || value->empty()) return fallback;
  const char* begin = value->data();
  const char* end = begin + value->size();
  // from_chars takes no leading '+', so it is skipped here; a bare "+" then leaves nothing to
  // parse and gives the fallback.
  if (*begin == '+') ++begin;
  int number = 0;
  const auto [stop, error] = std::from_chars(begin, end, number, 10);
  if (error != std::errc() || stop != end) return fallback;
  return number;
}

// The file a link at path leads to (the link itself is never replaced), or path.
std::string WrittenFile(const std::string& path) {
  std::error_code error;
  // Any filesystem error counts as "not a link", and the path itself is written.
  if (!std::filesystem::is_symlink(path, error)) return path;
  // weakly_canonical follows the whole chain of links, and it also resolves a target that does not
  // exist yet.
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, error);
  return error ? path : target.string();
}

}  // namespace

std::string DefaultProfilePath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The base directory must be absolute; a relative one is ignored, as the convention says.
  const std::string base =
      config && config[0] == '/' ? std::string(config) : HomeFolder() + "/.config";
  // Example: with XDG_CONFIG_HOME unset and HOME=/home/u this gives
  // /home/u/.config/quorvane/quorvane.ini.
  return base + "/quorvane/quorvane.ini";
}

OptionsProfile::OptionsProfile(std::string iniPath) : m_path(std::move(iniPath)) {}

AppOptions OptionsProfile::Load() const {
  std::string text;
  // A missing or unreadable file loads as empty text, so every key gets its default.
  if (ReadWholeFile(m_path, text) != 0) text.clear();
  AppOptions options;
  for (const OptionKey& key : kOptionKeys) {
    const std::optional<std::string> value = ProfileValue(text, kOptionsSection, key.name);
    if (key.type == OptionKey::Type::Flag) {
      options.*key.flag = FlagFrom(value, key.flagDefault);
    } else {
      // A key that is present but empty gives an empty string here, not the default, whereas an
      // empty flag falls back to its default.
      options.*key.text = value ? *value : key.textDefault;
    }
  }
  return options;
}

int OptionsProfile::Save(const AppOptions& options) const {
  ProfileValues values;
  for (const OptionKey& key : kOptionKeys) {
    values.emplace_back(key.name, key.type == OptionKey::Type::Flag
                                      ? std::to_string(options.*key.flag)
                                      : options.*key.text);
  }
  const std::string file = WrittenFile(m_path);
  std::string text;
  std::optional<mode_t> mode;
  // ENOENT means there is no file yet: the text stays empty and the mode stays unset for
  // ReplaceWholeFile; any other read error ends the save with its errno.
  if (const int error = ReadWholeFile(file, text); error != ENOENT) {
    if (error != 0) return error;
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) return errno;
    // Read-only means the owner's write bit is off, for root too.
    if ((status.st_mode & S_IWUSR) == 0) return EACCES;
    // access checks the real user's right to write, which can refuse even when the owner's bit is
    // on.
    if (access(file.c_str(), W_OK) != 0) return errno;
    // Keeps the permission, set-id and sticky bits for the replacement file.
    mode = status.st_mode & 07777;
  }
  const std::string changed = WithProfileValues(text, kOptionsSection, values);
  // An existing file whose text would not change is not rewritten; a missing file always differs,
  // since it gains the section header.
  if (mode && changed == text) return 0;
  std::error_code folderError;
  // Creates the profile's folders for a first save; folders that already exist are no error.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), folderError);
  if (folderError) return folderError.value();
  return ReplaceWholeFile(file, changed, mode);
}

}  // namespace quorvane

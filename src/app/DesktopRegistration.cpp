#include "app/DesktopRegistration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/WholeFile.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// An environment value, or the fallback when it is unset or empty.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : fallback;
}

bool IsAbsolute(const std::string& path) {
  return !path.empty() && path[0] == '/';
}

QString QName(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QByteArray Resource(const char* name) {
  QFile file(QString(":/quorvane/") + name);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// One file of the registration: where it goes and what it holds.
struct RegisteredFile {
  const char* relativePath;
  QByteArray content;
};

std::vector<RegisteredFile> RegisteredFiles(const std::string& programPath) {
  return {
      {kDesktopEntryFile, QByteArray::fromStdString(DesktopEntryFor(programPath))},
      {kMimePackageFile, Resource("quorvane.xml")},
      {kProgramIconFile, Resource("icons/quorvane.svg")},
      {kDocumentIconFile, Resource("icons/application-x-quorvane-crypt.svg")},
  };
}

constexpr char kUserEntryMarker[] = "X-Quorvane-User-Registration=true";

// Quotes one argument of an Exec line: reserved characters call for double quotes, inside
// which '"', '`', '$' and '\' take a backslash; '%' is doubled everywhere.
std::string QuoteExecArgument(const std::string& argument) {
  static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
  std::string quoted;
  const bool needsQuotes = argument.find_first_of(reserved) != std::string::npos;
  for (char c : argument) {
    if (c == '%') {
      quoted += "%%";
      continue;
    }
    if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
    quoted += c;
  }
  return needsQuotes ? '"' + quoted + '"' : quoted;
}

// The string escapes of a desktop entry value: a backslash is written twice.
std::string EscapeValue(const std::string& value) {
  std::string escaped;
  for (char c : value) {
    if (c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

bool RunTool(const char* tool, const QStringList& arguments, bool wait) {
  const QString program = QStandardPaths::findExecutable(tool);
  if (program.isEmpty()) return true;  // nothing to update without the tool
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!wait) {
    // Quiet: the tools' remarks would land on the user's terminal.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
  }
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Who a file at one of the program's names belongs to.
enum class Owner {
  None,     // there is no file
  Program,  // the program wrote it and nobody changed it since
  User,     // anything else: left exactly as it is
};

// The relative paths of the files the program wrote, with the SHA-256 of what it wrote.
using Record = std::map<std::string, std::string>;

std::string HashOf(const QByteArray& content) {
  return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex().toStdString();
}

Record ReadRecord(const std::string& dataHome) {
  Record record;
  std::string text;
  if (ReadWholeFile(dataHome + "/" + kRegistrationRecordFile, text) != 0) return record;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // "<hash>  <relative path>", as sha256sum writes it.
    const std::size_t gap = line.find("  ");
    if (gap == 64) record[line.substr(gap + 2)] = line.substr(0, gap);
  }
  return record;
}

std::string RecordText(const Record& record) {
  std::string text;
  for (const auto& [relativePath, hash] : record) text += hash + "  " + relativePath + "\n";
  return text;
}

// An entry the program wrote for a program at another path (the record may be gone): exactly
// what it writes for the path its TryExec line names.
bool IsEntryForAnyPath(const RegisteredFile& file, const QByteArray& content) {
  if (std::string(file.relativePath) != kDesktopEntryFile) return false;
  for (const QByteArray& line : content.split('\n')) {
    if (!line.startsWith("TryExec=")) continue;
    const std::string path = line.mid(8).replace("\\\\", "\\").toStdString();
    return content.toStdString() == DesktopEntryFor(path);
  }
  return false;
}

struct FileState {
  Owner owner = Owner::None;
  QByteArray content;          // for the program's files
  std::optional<mode_t> mode;  // the mode a rewrite keeps
};

// A file is the program's when it is a regular, writable file (never a link: the program does
// not write through one) holding what the record says the program wrote there, or exactly what
// the program would write now.
FileState StateOf(const std::string& path, const RegisteredFile& file, const Record& record) {
  FileState state;
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    state.owner = errno == ENOENT ? Owner::None : Owner::User;
    return state;
  }
  state.owner = Owner::User;
  if (!S_ISREG(status.st_mode) || (status.st_mode & S_IWUSR) == 0 ||
      access(path.c_str(), W_OK) != 0) {
    return state;
  }
  std::string bytes;
  if (ReadWholeFile(path, bytes) != 0) return state;
  state.content = QByteArray::fromStdString(bytes);
  const auto recorded = record.find(file.relativePath);
  if (state.content == file.content || IsEntryForAnyPath(file, state.content) ||
      (recorded != record.end() && recorded->second == HashOf(state.content))) {
    state.owner = Owner::Program;
    state.mode = status.st_mode & 07777;
  }
  return state;
}

// The data folder a registered file lives in: ".../applications", ".../mime" or ".../icons".
std::string FolderOf(const std::string& dataHome, const char* relativePath) {
  const std::string relative = relativePath;
  return dataHome + "/" + relative.substr(0, relative.find('/'));
}

std::vector<std::string> Unique(std::vector<std::string> folders) {
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  return folders;
}

}  // namespace

DesktopPaths DesktopPathsFromEnvironment() {
  DesktopPaths paths;
  // Relative paths are invalid in these variables and are ignored.
  const std::string home = EnvOr("HOME", "");
  const std::string dataHome = EnvOr("XDG_DATA_HOME", "");
  if (IsAbsolute(dataHome)) {
    paths.dataHome = dataHome;
  } else if (IsAbsolute(home)) {
    paths.dataHome = home + "/.local/share";
  }
  std::stringstream dirs(EnvOr("XDG_DATA_DIRS", "/usr/local/share:/usr/share"));
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (IsAbsolute(dir)) paths.dataDirs.push_back(dir);
  }
  return paths;
}

bool IsInstalledSystemWide(const DesktopPaths& paths) {
  for (const std::string& dir : paths.dataDirs) {
    std::error_code error;
    if (fs::is_regular_file(dir + "/" + kDesktopEntryFile, error) &&
        fs::is_regular_file(dir + "/" + kMimePackageFile, error) &&
        fs::is_regular_file(dir + "/" + kMimeDatabaseTypeFile, error)) {
      return true;
    }
  }
  return false;
}

std::string DesktopEntryFor(const std::string& programPath) {
  std::istringstream lines(Resource("quorvane.desktop").toStdString());
  std::string entry;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("Exec=", 0) == 0) {
      line = "Exec=" + EscapeValue(QuoteExecArgument(programPath)) + " %f";
    } else if (line.rfind("TryExec=", 0) == 0) {
      line = "TryExec=" + EscapeValue(programPath);
    }
    entry += line + "\n";
  }
  return entry + kUserEntryMarker + "\n";
}

RegistrationResult RegisterForCurrentUser(const DesktopPaths& paths,
                                          const std::string& programPath) {
  RegistrationResult result;
  // A line break in the path would end the Exec line early and corrupt the entry.
  if (paths.dataHome.empty() || programPath.find_first_of("\r\n") != std::string::npos) {
    result.ok = false;
    return result;
  }
  const std::vector<RegisteredFile> files = RegisteredFiles(programPath);
  const Record record = ReadRecord(paths.dataHome);
  Record written;
  std::vector<std::unique_ptr<StagedFile>> staged;
  std::vector<std::string> changed;
  for (const RegisteredFile& file : files) {
    if (file.content.isEmpty()) {
      result.ok = false;
      return result;
    }
    const std::string path = paths.dataHome + "/" + file.relativePath;
    const FileState state = StateOf(path, file, record);
    if (state.owner == Owner::User) {
      result.keptFiles.push_back(path);
      continue;
    }
    written[file.relativePath] = HashOf(file.content);
    if (state.owner == Owner::Program && state.content == file.content) continue;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    auto next = std::make_unique<StagedFile>();
    if (error || next->Stage(path, file.content.toStdString(), state.mode) != 0) {
      result.ok = false;
      return result;  // the staged files go; nothing was put in place
    }
    staged.push_back(std::move(next));
    changed.push_back(FolderOf(paths.dataHome, file.relativePath));
  }
  if (!written.empty() && written != record) {
    const std::string recordPath = paths.dataHome + "/" + kRegistrationRecordFile;
    std::error_code error;
    fs::create_directories(fs::path(recordPath).parent_path(), error);
    auto next = std::make_unique<StagedFile>();
    if (error || next->Stage(recordPath, RecordText(written)) != 0) {
      result.ok = false;
      return result;
    }
    staged.push_back(std::move(next));
  }
  for (const auto& file : staged) {
    if (file->Commit() != 0) {
      result.ok = false;
      return result;
    }
  }
  result.changedFolders = Unique(changed);
  return result;
}

RegistrationResult RemoveUserRegistration(const DesktopPaths& paths,
                                          const std::string& programPath) {
  RegistrationResult result;
  if (paths.dataHome.empty()) return result;
  const Record record = ReadRecord(paths.dataHome);
  std::vector<std::string> changed;
  for (const RegisteredFile& file : RegisteredFiles(programPath)) {
    const std::string path = paths.dataHome + "/" + file.relativePath;
    const FileState state = StateOf(path, file, record);
    if (state.owner == Owner::None) continue;
    if (state.owner == Owner::User || unlink(path.c_str()) != 0) {
      result.keptFiles.push_back(path);
      if (state.owner == Owner::Program) result.ok = false;
      continue;
    }
    changed.push_back(FolderOf(paths.dataHome, file.relativePath));
  }
  const std::string recordPath = paths.dataHome + "/" + kRegistrationRecordFile;
  if (unlink(recordPath.c_str()) != 0 && errno != ENOENT) {
    result.ok = false;
    result.keptFiles.push_back(recordPath);
  } else {
    std::error_code error;
    fs::remove(fs::path(recordPath).parent_path(), error);  // only when empty
  }
  result.changedFolders = Unique(changed);
  return result;
}

bool UpdateDesktopDatabases(const std::vector<std::string>& folders, bool wait) {
  bool ok = true;
  for (const std::string& folder : folders) {
    const QString name = QName(folder);
    const std::string last = fs::path(folder).filename().string();
    if (last == "mime") {
      ok = RunTool("update-mime-database", {name}, wait) && ok;
    } else if (last == "applications") {
      ok = RunTool("update-desktop-database", {"-q", name}, wait) && ok;
    }
  }
  return ok;
}

}  // namespace quorvane

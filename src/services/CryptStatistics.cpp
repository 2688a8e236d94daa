#include "services/CryptStatistics.h"

#include <array>

#include "format/CryptHeader.h"
#include "format/CryptMethod.h"
#include "format/StrongFormat.h"
#include "format/Windows1252.h"
#include "platform/CFile.h"

namespace quorvane {

std::string MethodLabel(int methodByte) {
  const MethodEntry* method = FindMethod(methodByte);
  return std::string(method ? method->statisticsLabel : QUORVANE_TEXT("Core", "Corrupt Header"));
}

std::string OriginalNameLabel(const CryptStatistics& statistics) {
  // A crypt of a format other than the classic one keeps its name inside, where only the
  // password reaches it.
  const MethodEntry* method = FindMethod(statistics.method);
  if (method && method->format != CryptFormatKind::Classic) {
    switch (statistics.contents) {
      case CryptContents::File:
        break;
      case CryptContents::Stream:
        return QUORVANE_TEXT("Core", "(bytes of standard input, with no name)");
      case CryptContents::Folder:
        return QUORVANE_TEXT("Core", "(a folder, kept inside the crypt)");
    }
    return QUORVANE_TEXT("Core", "(kept inside the crypt)");
  }
  // Names made on Windows are in its code page: shown converted, never as broken characters.
  return DisplayName(statistics.originalName);
}

std::string VersionLabel(int version) {
  return std::to_string(version) + ".0, 32-Bit (Win95/NT)";
}

StatisticsReading ReadCryptStatistics(const std::string& cryptName) {
  StatisticsReading reading;
  CFile file;
  CFileException cause(CFileException::none, cryptName);
  if (!file.Open(cryptName, CFile::modeRead | CFile::shareExclusive, &cause)) {
    reading.result = StatisticsReading::Result::CannotOpen;
    reading.osError = cause.GetOsError();
    return reading;
  }
  std::array<char, 3> firstBytes{};
  file.Read(firstBytes.data(), firstBytes.size());
  if (!HasCryptMagic(firstBytes)) {
    file.Close();
    reading.result = StatisticsReading::Result::NotACrypt;
    return reading;
  }

  // The header reader clamps every field to the bytes the file holds, so damaged size fields
  // give short or empty fields, never a read past what was read.
  const CryptHeader header = ReadCryptHeader(file);
  CryptStatistics& stats = reading.statistics;
  stats.cryptName = cryptName;
  stats.cryptSize = file.GetLength();
  stats.originalName = header.OriginalName();
  stats.originalSize = header.OriginalSize();
  const MethodEntry* method = FindMethod(header.Method());
  if (method && method->format == CryptFormatKind::Strong) {
    if (stats.cryptSize < strong::kHeaderBytes) {
      return StatisticsReading{StatisticsReading::Result::NotACrypt, 0, {}};
    }
    const bool stream = strong::HeaderVersion(header.Bytes()) == strong::kStreamFormatVersion;
    if (stream) {
      stats.contents =
          header.OriginalSize() == static_cast<std::uint32_t>(strong::StreamContents::Folder)
              ? CryptContents::Folder
              : CryptContents::Stream;
    }
    const auto length = stream ? strong::StreamLengthForCrypt(stats.cryptSize)
                               : strong::FileLengthForCrypt(stats.cryptSize);
    stats.originalSize = length.value_or(stream ? 0 : stats.originalSize);
  }
  stats.method = header.Method();
  stats.headerSize = header.HeaderSize();
  stats.version = firstBytes[2] - '0';
  file.Close();
  reading.result = StatisticsReading::Result::Ok;
  return reading;
}

}  // namespace quorvane

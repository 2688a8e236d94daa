#pragma once

#include <cstdint>
#include <string>

namespace quorvane {

// What a crypt holds: one file, the bytes of standard input, or a folder (a stream crypt's header
// says which of the last two).
enum class CryptContents { File, Stream, Folder };

// What a crypt's header records, as numbers and byte strings. Each desktop formats it itself.
struct CryptStatistics {
  std::string cryptName;  // the crypt's name as it was given
  std::uint64_t cryptSize = 0;
  std::string originalName;        // the header's name bytes, unchanged (a Windows code page maybe)
  std::uint64_t originalSize = 0;  // the header's size field; for a Strong crypt, its length
  int method = 0;                  // the method byte, read as signed
  std::int32_t headerSize = 0;
  int version = 1;  // the version digit of the magic, 1 to 9
  CryptContents contents = CryptContents::File;
};

// What the statistics reader made of a file.
struct StatisticsReading {
  enum class Result { Ok, CannotOpen, NotACrypt };
  Result result = Result::CannotOpen;
  int osError = 0;             // CannotOpen: what the system said
  CryptStatistics statistics;  // Ok only
};

// Opens the crypt exclusively, checks "AX" and a version digit 1 to 9, reads the header and
// closes the file. A file too short for the header its method's format needs (a Strong header)
// is not a crypt. A Strong crypt's original size is the one its length gives, which its header's
// 32-bit field cannot hold from 4 GiB on; for a folder, the length of its archive. Read errors
// propagate as CFileException.
StatisticsReading ReadCryptStatistics(const std::string& cryptName);

// The texts of two fields: the method table's statistics label ("Quick (Method 1)", ...), else
// "Corrupt Header"; and "1.0, 32-Bit (Win95/NT)" for version 1.
std::string MethodLabel(int methodByte);
// The recorded name as a person reads it: a name in a Windows code page converted; for a crypt
// that keeps its name inside (any format but the classic one), "(kept inside the crypt)", or
// what it holds when that is not one file.
std::string OriginalNameLabel(const CryptStatistics& statistics);
std::string VersionLabel(int version);

}  // namespace quorvane

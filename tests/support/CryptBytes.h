#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/CryptHeader.h"

namespace quorvane::test {

// A header from bytes in memory, its first 16 bytes taken from them, as ReadCryptHeader reads
// one from a file.
CryptHeader HeaderFromBytes(std::string bytes);
// count bytes of the header from offset 17 (the signature field), clamped to its bytes.
std::string SignatureSlice(const CryptHeader& header, std::size_t count);
// The whole length of a Strong crypt of a file of this length.
std::uint64_t StrongCryptLength(std::uint64_t fileLength);

// The bytes of a whole crypt laid out by hand from the format, as another program (the Windows
// one) writes it: "AX1", the method byte, the sizes, the name offset, the signature of
// signatureBytes, the header name as given, then content through the method's transform
// (1 Quick, 2 Secure, 3 Maximum, and 0, which names no method, with Quick's body); for Secure
// and Maximum one block, so content must be shorter than 16384 bytes.
std::string CryptFileBytes(const std::string& headerName, const std::string& signatureBytes,
                           const std::string& content, int method = 1);

}  // namespace quorvane::test

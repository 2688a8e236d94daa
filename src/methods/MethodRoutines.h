#pragma once

#include <cstddef>

#include "platform/CoreTexts.h"

namespace quorvane {

class CFile;
class Meters;
class Notices;

inline constexpr std::size_t kCryptBlockSize = 16384;

// What every run that copies a file says when the user cancels it (stop icon).
inline constexpr char kCancellingEncryptionText[] = QUORVANE_TEXT("Core", "Cancelling Encryption");
inline constexpr char kCancellingDecryptionText[] = QUORVANE_TEXT("Core", "Cancelling Decryption.");

// The seven method routines. Each copies the source (from its current position) into the target
// block by block through its transform under a new progress meter, and returns 1
// when every byte was copied, 0 when the user cancelled (for Trashed also when the warning was
// declined). They never seek, truncate, close or delete a file; file errors propagate.
int EncryptQuick(CFile& source, CFile& target, Notices& notices, Meters& meters);
int DecryptQuick(CFile& source, CFile& target, Notices& notices, Meters& meters);
int EncryptSecure(CFile& source, CFile& target, Notices& notices, Meters& meters);
int DecryptSecure(CFile& source, CFile& target, Notices& notices, Meters& meters);
int EncryptMaximum(CFile& source, CFile& target, Notices& notices, Meters& meters);
int DecryptMaximum(CFile& source, CFile& target, Notices& notices, Meters& meters);
int EncryptTrashed(CFile& source, CFile& target, Notices& notices, Meters& meters);

using MethodRoutine = int (*)(CFile& source, CFile& target, Notices& notices, Meters& meters);

// Encryption: 2 Secure, 3 Maximum, 4 Trashed, anything else Quick.
MethodRoutine EncryptRoutineFor(int methodByte);
// Decryption: 0 and 1 Quick, 2 Secure, 3 Maximum; nullptr for anything else.
MethodRoutine DecryptRoutineFor(int methodByte);

// The transform the decryption routine of a method byte applies to each block of the body, in
// place, one block of kCryptBlockSize bytes (or the shorter last one) per call; nullptr where
// DecryptRoutineFor has no routine.
using BlockTransformFunction = void (*)(unsigned char* buffer, std::size_t count);
BlockTransformFunction DecryptTransformFor(int methodByte);

}  // namespace quorvane

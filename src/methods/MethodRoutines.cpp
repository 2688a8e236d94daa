/*
 * Maps each method byte to its routine. Each routine hands RunBlockLoop a spec holding the
 * direction, the meter's method line, the per-block transform and an optional hook that runs
 * before the meter. Trashed encryption first asks for confirmation and keeps a generator for the
 * whole run.
 */
#include "methods/MethodRoutines.h"

#include "methods/BlockLoop.h"
#include "methods/BlockTransforms.h"
#include "platform/CoreTexts.h"
#include "platform/Notices.h"

namespace quorvane {

namespace {

using detail::RunBlockLoop;

}  // namespace

int EncryptQuick(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  return RunBlockLoop(
      source, target, notices, meters,
      {false, QUORVANE_TEXT("Core", "Using Quick Encryption Method"), SwapNibbles, nullptr});
}

int DecryptQuick(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  return RunBlockLoop(
      source, target, notices, meters,
      {true, QUORVANE_TEXT("Core", "Using Quick Decryption Method"), SwapNibbles, nullptr});
}

int EncryptSecure(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  return RunBlockLoop(
      source, target, notices, meters,
      {false, QUORVANE_TEXT("Core", "Using Secure Encryption Method"), SecureScramble, nullptr});
}

int DecryptSecure(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  return RunBlockLoop(
      source, target, notices, meters,
      {true, QUORVANE_TEXT("Core", "Using Secure Decryption Method"), SecureUnscramble, nullptr});
}

int EncryptMaximum(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  return RunBlockLoop(
      source, target, notices, meters,
      {false, QUORVANE_TEXT("Core", "Using Maximum Encryption Method"), MaximumScramble, nullptr});
}

// Maximum decryption shows the Secure text: there is no Maximum decryption line.
int DecryptMaximum(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  return RunBlockLoop(
      source, target, notices, meters,
      {true, QUORVANE_TEXT("Core", "Using Secure Decryption Method"), MaximumUnscramble, nullptr});
}

int EncryptTrashed(CFile& source, CFile& target, Notices& notices, Meters& meters) {
  if (!notices.ConfirmTrashed(
          QUORVANE_TEXT("Core",
                        "WARNING: A file encrypted using the TRASHED method can NEVER BE "
                        "DECRYPTED. Are you SURE?"))) {
    // A refusal ends the routine with 0, the same result as a cancel, and no file is read.
    notices.Message(QUORVANE_TEXT("Core", "Cancelling Encryption Operation."),
                    MessageIcon::Information);
    return 0;
  }
  // The generator lives in this run's frame: a nested run must not disturb it.
  TrashGenerator generator;
  // The generator is captured by reference; it outlives the lambdas because RunBlockLoop returns
  // before this frame ends.
  return RunBlockLoop(source, target, notices, meters,
                      {false, QUORVANE_TEXT("Core", "Using Trashed Encryption Method"),
                       [&generator](unsigned char* buffer, std::size_t count) {
                         TrashBytes(buffer, count, generator);
                       },
                       [&generator] { generator.SetState(47); }});
}

MethodRoutine EncryptRoutineFor(int methodByte) {
  switch (methodByte) {
    case 2:
      return EncryptSecure;
    case 3:
      return EncryptMaximum;
    case 4:
      return EncryptTrashed;
    // Any byte other than 2, 3 or 4, including 0 and 1, encrypts with Quick.
    default:
      return EncryptQuick;
  }
}

MethodRoutine DecryptRoutineFor(int methodByte) {
  switch (methodByte) {
    case 0:  // written when the method name matched none; the body is Quick's
    case 1:
      return DecryptQuick;
    case 2:
      return DecryptSecure;
    case 3:
      return DecryptMaximum;
    // Byte 4, Trashed, has no decryption, so it and any unknown byte give nullptr, which callers
    // must test.
    default:
      return nullptr;
  }
}

BlockTransformFunction DecryptTransformFor(int methodByte) {
  switch (methodByte) {
    case 0:
    case 1:
      return SwapNibbles;
    case 2:
      return SecureUnscramble;
    case 3:
      return MaximumUnscramble;
    // This follows the same byte mapping as DecryptRoutineFor, and gives nullptr for 4 and for
    // unknown bytes.
    default:
      return nullptr;
  }
}

}  // namespace quorvane

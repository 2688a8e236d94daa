/*
 * Picks the crypt format for a method or a header, builds refusal messages, and chooses the method
 * for new crypts. When the options name no known method, it falls back to the first keyed method
 * and tells the user once per run.
 */
#include "ops/CryptFormat.h"

#include "format/CryptHeader.h"
#include "ops/ClassicCrypts.h"
#include "ops/Desktop.h"
#include "ops/StrongCrypts.h"

namespace quorvane {

namespace {

// Classic, and any value outside the two listed kinds, reaches the classic format after the
// switch.
const CryptFormat& FormatOfKind(CryptFormatKind kind) {
  switch (kind) {
    case CryptFormatKind::Classic:
      break;
    case CryptFormatKind::Strong:
      return StrongCrypts();
  }
  return ClassicCrypts();
}

}  // namespace

// Returning the refusal's end lets a caller write return Tell(...) in a single step.
Outcome Tell(const Refusal& refusal, Desktop& desktop) {
  desktop.Message(refusal.text, refusal.icon);
  return refusal.end;
}

Refusal ChangedWhileReadRefusal(const std::string& sourceName) {
  return {
      FillText(QUORVANE_TEXT("Core", "%1 changed while it was being read; nothing was written."),
               {sourceName}),
      MessageIcon::Stop, Outcome::Failed};
}

const CryptFormat& FormatOf(const MethodEntry& method) {
  return FormatOfKind(method.format);
}

const CryptFormat& FormatOfHeader(const CryptHeader& header) {
  const MethodEntry* method = FindMethod(header.Method());
  // A header naming no known method goes to the classic format, whose Unlock then refuses it as
  // not a crypt.
  return method ? FormatOf(*method) : ClassicCrypts();
}

const MethodEntry& ProtectingMethod() {
  // This takes the first keyed entry in table order; if no entry is keyed, the table's first entry
  // is used.
  for (const MethodEntry& method : kMethods) {
    if (method.keyed) return method;
  }
  return kMethods.front();
}

const MethodEntry& NewCryptMethod(AppState& app, Desktop& desktop) {
  if (const MethodEntry* named = FindMethodByName(app.options.EncryptionMethod)) return *named;
  if (!app.unknownMethodTold) {
    // The flag is set before the message is shown, so a later command in the same run stays
    // silent.
    app.unknownMethodTold = true;
    desktop.Message(
        FillText(QUORVANE_TEXT("Core", "The profile names no known method (%1); Strong is used."),
                 {app.options.EncryptionMethod}),
        MessageIcon::Information);
  }
  return ProtectingMethod();
}

}  // namespace quorvane

#pragma once

namespace quorvane {

class CFile;
class CryptHeader;
class Desktop;

namespace strong {
struct OpenedCrypt;
}

enum class BodyCheck {
  Intact,     // the body is what the header says it is
  Damaged,    // cut short, grown, or (where the method can tell) altered
  Cancelled,  // the user cancelled a check that reads the body
};

// Checks the body of a crypt whose password has matched, the crypt positioned at its body. The
// classic methods record only the original's length about their body, so for them the body
// must be exactly that long; nothing is read. A Strong crypt (strongCrypt, opened with the
// password) has every chunk read and authenticated under a progress meter from the desktop;
// nothing is written.
BodyCheck CheckCryptBody(CFile& crypt, const CryptHeader& header,
                         const strong::OpenedCrypt* strongCrypt, Desktop& desktop);

}  // namespace quorvane

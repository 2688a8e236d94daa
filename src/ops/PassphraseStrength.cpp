/*
 * Rates a passphrase with zxcvbn. The estimated bits are mapped onto zxcvbn's five scores, and the
 * score picks a verdict. For a weak passphrase, the most telling kind of match zxcvbn found
 * explains the weakness.
 */
#include "ops/PassphraseStrength.h"

#include <zxcvbn.h>

#include <array>

#include "platform/CoreTexts.h"
#include "platform/Secret.h"

namespace quorvane {

namespace {

// zxcvbn's score bounds, 10^3, 10^6, 10^8 and 10^10 guesses, in bits.
constexpr std::array<double, 4> kScoreBits{9.965784284662087, 19.931568569324174, kWeakBelowBits,
                                           33.219280948873624};

// Indexed by score 0 to 4, so there is exactly one verdict per score.
constexpr std::array<const char*, 5> kVerdicts{
    QUORVANE_TEXT("Core", "Very weak"), QUORVANE_TEXT("Core", "Weak"),
    QUORVANE_TEXT("Core", "Fairly weak"), QUORVANE_TEXT("Core", "Good"),
    QUORVANE_TEXT("Core", "Very good")};

// What the parts zxcvbn found give away, the most telling first.
const char* WeaknessOf(const ZxcMatch_t* matches) {
  bool word = false, keyboard = false, sequence = false, repeat = false, date = false;
  for (const ZxcMatch_t* match = matches; match != nullptr; match = match->Next) {
    // Folding by MULTIPLE_MATCH maps a repeated-match type back to its base type, so it counts
    // under the same flag.
    switch (static_cast<int>(match->Type) % MULTIPLE_MATCH) {
      case DICTIONARY_MATCH:
      case DICT_LEET_MATCH:
      case USER_MATCH:
      case USER_LEET_MATCH:
        word = true;
        break;
      case SPATIAL_MATCH:
        keyboard = true;
        break;
      case SEQUENCE_MATCH:
        sequence = true;
        break;
      case REPEATS_MATCH:
        repeat = true;
        break;
      case DATE_MATCH:
      case YEAR_MATCH:
        date = true;
        break;
      default:
        break;
    }
  }
  // The checks run in priority order, so when several kinds were found, a word outranks a keyboard
  // pattern, and so on. With none found, shortness is the fallback reason.
  if (word) return QUORVANE_TEXT("Core", "it is built on a common word or name.");
  if (keyboard) return QUORVANE_TEXT("Core", "it follows a pattern of the keyboard.");
  if (sequence) return QUORVANE_TEXT("Core", "it holds a sequence such as abc or 123.");
  if (repeat) return QUORVANE_TEXT("Core", "it repeats characters.");
  if (date) return QUORVANE_TEXT("Core", "it holds a date or a year.");
  return QUORVANE_TEXT("Core", "it is too short.");
}

}  // namespace

PassphraseStrength EstimateStrength(std::string_view passphrase) {
  PassphraseStrength strength;
  strength.weak = true;
  // An empty passphrase comes back weak, with score 0, zero bits and an empty verdict and
  // weakness, and zxcvbn is never called.
  if (passphrase.empty()) return strength;
  // zxcvbn reads a terminated string; the copy is zeroed when it goes.
  SecretBuffer terminated(passphrase.size() + 1);
  terminated.assign(passphrase);
  terminated.push_back('\0');
  ZxcMatch_t* matches = nullptr;
  // zxcvbn returns its estimate in bits and links the matches it used into a list that must be
  // freed.
  strength.bits = ZxcvbnMatch(terminated.data(), nullptr, &matches);
  // Counts the bounds the bits reach. For example, 22 bits passes 9.97 and 19.93 but not 26.58,
  // giving score 2, "Fairly weak". At 33.22 or more bits, the loop stops at 4.
  while (strength.score < static_cast<int>(kScoreBits.size()) &&
         strength.bits >= kScoreBits[static_cast<std::size_t>(strength.score)]) {
    ++strength.score;
  }
  strength.weak = strength.bits < kWeakBelowBits;
  strength.verdict = kVerdicts[static_cast<std::size_t>(strength.score)];
  if (strength.weak) strength.weakness = WeaknessOf(matches);
  // The match list is freed only after WeaknessOf has read it.
  ZxcvbnFreeInfo(matches);
  return strength;
}

}  // namespace quorvane

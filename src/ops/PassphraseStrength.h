#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// How hard a new Strong passphrase is to guess, as zxcvbn estimates it: the window's strength
// meter and the CLI's warning both come from here.
struct PassphraseStrength {
  double bits = 0;  // log2 of the guesses zxcvbn estimates an attacker needs
  int score = 0;    // zxcvbn's scale: 0 (under 10^3 guesses), 1, 2, 3, 4 (10^10 and more)
  // Under 10^8 guesses (scores 0 to 2): asked about before it is used.
  bool weak = false;
  // The short verdict on the score, "Very weak" to "Very good" (a marked core text); empty for
  // an empty passphrase.
  std::string verdict;
  // For a weak passphrase, what makes it so, as a sentence that follows "weak: " (a marked core
  // text: "it is built on a common word or name."); empty otherwise.
  std::string weakness;
};

// The guesses under which a passphrase is weak: 10^8, in bits.
inline constexpr double kWeakBelowBits = 26.575424759098897;  // log2(1e8)

PassphraseStrength EstimateStrength(std::string_view passphrase);

}  // namespace quorvane

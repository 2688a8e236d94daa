// The manual page of quorvane-cli against the program's own tables.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "format/CryptMethod.h"

namespace quorvane::test {
namespace {

std::string ReadManualPage() {
  std::ifstream in(QUORVANE_CLI_MANUAL_PAGE);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The paragraph of -m names every method of the table, in the order the help gives them.
TEST(ManualPage, TheMethodOptionNamesEveryMethodOfTheTable) {
  const std::string page = ReadManualPage();
  const std::size_t tag = page.find(".BI \\-m \" METHOD\"");
  ASSERT_NE(tag, std::string::npos) << "no -m paragraph in " << QUORVANE_CLI_MANUAL_PAGE;
  const std::size_t start = page.find('\n', tag) + 1;
  const std::string paragraph = page.substr(start, page.find(".TP", start) - start);
  std::size_t at = 0;
  std::string words = MethodWords(MethodsWanted::All, " ", " ");
  std::istringstream wanted(words);
  for (std::string word; wanted >> word;) {
    const std::size_t found = paragraph.find(word, at);
    EXPECT_NE(found, std::string::npos) << word << " is missing, or out of order, in:\n"
                                        << paragraph;
    if (found != std::string::npos) at = found + word.size();
  }
}

}  // namespace
}  // namespace quorvane::test

// The committed crypts in tests/data/crypts, each decrypted through the real Decrypt command and
// held to the expectation file beside it (tests/data/README.md tells how to add one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "OpsFixture.h"
#include "support/DocumentedVectors.h"

namespace quorvane::test {
namespace {

namespace fs = std::filesystem;

// QUORVANE_TEST_DATA_DIR comes from the build; the corpus is its crypts folder.
const fs::path kCorpus = fs::path(QUORVANE_TEST_DATA_DIR) / "crypts";

// A value of an expectation file with its escapes (\\ \n \r \t \xHH) turned into bytes.
std::string Unescape(const std::string& text) {
  // A backslash as the last character stays literal. An unknown escape yields its letter, so "\q"
  // gives "q". "\x" needs two hex digits after it; otherwise it yields "x" and the rest stays
  // literal. For example, "a\x41\\" gives "aA\".
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      bytes += text[i];
      continue;
    }
    const char next = text[++i];
    if (next == 'n') {
      bytes += '\n';
    } else if (next == 'r') {
      bytes += '\r';
    } else if (next == 't') {
      bytes += '\t';
    } else if (next == 'x' && i + 2 < text.size() &&
               std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      // A base-16 value of two hex digits lies in 0..255 and fits one char.
      bytes += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += next;
    }
  }
  return bytes;
}

// The "key: value" lines of an expectation file; '#' starts a comment line.
std::map<std::string, std::string> ReadExpectation(const fs::path& file) {
  // A file that cannot be opened gives an empty map, which then fails the password and message
  // assertion in the caller.
  std::map<std::string, std::string> fields;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      // A line without a colon is reported and skipped, and reading carries on.
      ADD_FAILURE() << file << ": no key in \"" << line << "\"";
      continue;
    }
    std::string value = line.substr(colon + 1);
    // Only one space after the colon is dropped, so "name:  a" keeps " a". Keys are not trimmed.
    if (!value.empty() && value[0] == ' ') value.erase(0, 1);
    const std::string key = line.substr(0, colon);
    // emplace keeps the first value of a repeated key; the repeat is reported.
    EXPECT_TRUE(fields.emplace(key, Unescape(value)).second) << file << ": " << key << " twice";
  }
  return fields;
}

std::vector<fs::path> CorpusFiles(const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kCorpus)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  // The paths are sorted, so the crypts run in a stable order.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(CryptCorpus, EveryCryptGivesWhatItsExpectationSays) {
  const std::vector<fs::path> crypts = CorpusFiles(".crp");
  ASSERT_FALSE(crypts.empty()) << "no crypts in " << kCorpus;
  // These are the only keys an expectation may use; any other key is reported.
  const std::set<std::string> keys = {"password", "message", "name", "bytes", "sha256"};
  for (const fs::path& source : crypts) {
    SCOPED_TRACE(source.filename().string());
    fs::path expectationFile = source;
    expectationFile.replace_extension(".expect");
    ASSERT_TRUE(fs::exists(expectationFile));
    const auto expected = ReadExpectation(expectationFile);
    for (const auto& [key, value] : expected) EXPECT_TRUE(keys.count(key)) << "unknown key " << key;
    ASSERT_TRUE(expected.count("password") && expected.count("message"));
    // With a name, exactly one of bytes and sha256 must be given. Without a name, giving just one
    // of them is rejected.
    const bool restores = expected.count("name") != 0;
    ASSERT_EQ(restores, expected.count("bytes") + expected.count("sha256") == 1)
        << "a restored name needs exactly one of bytes and sha256";

    // Each crypt is copied into its own temporary folder, so the committed corpus is never written
    // and the folder starts with only the crypt.
    TempDir folder;
    const std::string crypt = folder / source.filename().string();
    const std::string cryptBytes = ReadFileBytes(source.string());
    WriteFileBytes(crypt, cryptBytes);
    AppState reader;
    // Deletion is off, so the crypt must remain with identical bytes after every run.
    reader.options.DeleteCryptAfterDecryption = 0;
    ScriptedDesktop desk;
    desk.AnswerDecryptPassword(expected.at("password"));

    // The outcome is not compared; the last message, written after "message " in the expectation
    // file, decides.
    OnFileDecrypt(reader, desk, crypt);

    ASSERT_FALSE(desk.Record().empty());
    EXPECT_EQ(desk.Record().back(), "message " + expected.at("message"));
    EXPECT_EQ(ReadFileBytes(crypt), cryptBytes) << "the crypt changed";
    // The expected listing is the crypt alone, or the crypt plus the restored name, sorted so it
    // can be compared with the folder listing.
    std::vector<std::string> left = {source.filename().string()};
    if (restores) {
      const std::string restored = ReadFileBytes(folder / expected.at("name"));
      if (expected.count("bytes")) {
        EXPECT_EQ(restored, expected.at("bytes"));
      } else {
        EXPECT_EQ(Sha256Hex(restored), expected.at("sha256"));
      }
      left.push_back(expected.at("name"));
      std::sort(left.begin(), left.end());
    }
    EXPECT_EQ(FolderEntries(folder.Path()), left);
  }
}

// Every expectation belongs to a crypt: a renamed or deleted crypt does not leave its case
// silently unchecked.
TEST(CryptCorpus, EveryExpectationHasItsCrypt) {
  for (const fs::path& expectation : CorpusFiles(".expect")) {
    fs::path crypt = expectation;
    // replace_extension changes crypt in place and returns it, so exists tests the .crp beside the
    // expectation.
    EXPECT_TRUE(fs::exists(crypt.replace_extension(".crp"))) << expectation;
  }
}

}  // namespace
}  // namespace quorvane::test

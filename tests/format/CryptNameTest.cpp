#include "format/CryptName.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvane::test {
namespace {

// Both rules replace the extension of the file's own name; they differ only in the case of
// the extension they write.
TEST(CryptName, RulesWorkOnTheLastComponentOnly) {
  const struct {
    const char* name;
    const char* defaultName;
    const char* forced;
  } cases[] = {
      {"/data/report.doc", "/data/report.crp", "/data/report.CRP"},
      {"/data/report", "/data/report.crp", "/data/report.CRP"},
      {"/data/report.crp", "/data/report.crp", "/data/report.CRP"},
      {"/data/a.b.c", "/data/a.b.crp", "/data/a.b.CRP"},
      {"/data/report.", "/data/report.crp", "/data/report.CRP"},
      // Dots in folder names are not extensions: the crypt stays in its folder.
      {"/my.dir/report.doc", "/my.dir/report.crp", "/my.dir/report.CRP"},
      {"/my.files/report", "/my.files/report.crp", "/my.files/report.CRP"},
      {"/home/u/.config/sub/notes.txt", "/home/u/.config/sub/notes.crp",
       "/home/u/.config/sub/notes.CRP"},
      // A leading dot starts no extension.
      {"/home/u/.profile", "/home/u/.profile.crp", "/home/u/.profile.CRP"},
      {".profile", ".profile.crp", ".profile.CRP"},
      {"./report.doc", "./report.crp", "./report.CRP"},
      {"report", "report.crp", "report.CRP"},
      {"/data/\xe9t\xe9.txt", "/data/\xe9t\xe9.crp", "/data/\xe9t\xe9.CRP"},  // bytes as they are
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultCryptName(c.name), c.defaultName) << c.name;
    EXPECT_EQ(ForceCrpExtension(c.name), c.forced) << c.name;
  }
}

}  // namespace
}  // namespace quorvane::test

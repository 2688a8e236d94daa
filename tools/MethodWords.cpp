// Writes the method table's words as CMake variables, for the files the build makes from it
// (the shell completions), so that they list exactly the methods the program knows.
//   quorvane-method-words OUTPUT
#include <fstream>
#include <iostream>

#include "format/CryptMethod.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: quorvane-method-words OUTPUT\n";
    return 2;
  }
  using quorvane::MethodsWanted;
  using quorvane::MethodWords;
  std::ofstream out(argv[1]);
  out << "set(QUORVANE_METHOD_WORDS \"" << MethodWords(MethodsWanted::All, " ", " ") << "\")\n";
  out << "set(QUORVANE_METHOD_LINES \"" << MethodWords(MethodsWanted::All, "\\\\n", "\\\\n")
      << "\")\n";
  return out.good() ? 0 : 1;
}

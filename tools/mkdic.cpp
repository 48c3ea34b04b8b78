// mkdic: writes a dictionary file from its reviewable UTF-8 list. Each entry line of the list is written in
// Windows-1251 and ended with CR LF, a character without a Windows-1251 code as its numeric character
// reference ("&#963;" for σ, which the library reads back); blank lines and lines starting with '#' are the
// list's own comments and are left out. A line that is not "source"="target" or a source given twice
// (letter case ignored, as the library looks texts up) stops the build with the line's number.
// Usage: mkdic LIST.txt OUT.dic
#include "case_fold.h"
#include "cp1251.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkdic LIST.txt OUT.dic\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "mkdic: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::string out, line;
  std::map<std::string, int> sources;
  int number = 0, faults = 0;
  auto fault = [&](const std::string& why) {
    std::cerr << argv[1] << ':' << number << ": " << why << '\n';
    ++faults;
  };
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == '#') continue;
    const std::size_t p = line.find("\"=\"");
    if (line.size() < 5 || line.front() != '"' || line.back() != '"' || p == std::string::npos || p < 2) {
      fault("not an entry \"source\"=\"target\"");
      continue;
    }
    std::string encoded;
    std::size_t pos = 0;
    while (pos < line.size()) {
      const std::size_t at = pos;
      const char32_t ch = spr::cp1251::nextChar(line, pos);
      if (ch == U'\uFFFD') {
        fault("not UTF-8");
        break;
      }
      if (spr::cp1251::codeOf(ch) < 0)
        encoded += "&#" + std::to_string(static_cast<unsigned long>(ch)) + ';';
      else
        encoded += spr::cp1251::fromUtf8(line.substr(at, pos - at));
    }
    const std::string folded = spr::FoldCase(line.substr(1, p - 1));
    if (auto [it, added] = sources.emplace(folded, number); !added)
      fault("the source of line " + std::to_string(it->second) + " again");
    out += encoded + "\r\n";
  }
  if (faults) return 1;
  // Written under a temporary name and renamed, so a failed run leaves no half file for the library.
  const std::string target = argv[2], temporary = target + ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
      std::cerr << "mkdic: cannot write " << temporary << '\n';
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::cerr << "mkdic: cannot write " << target << '\n';
    return 1;
  }
  return 0;
}

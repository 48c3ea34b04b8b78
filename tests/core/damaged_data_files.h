// Damaged user data files ("*.dat_crs"), each made from the example file the package ships (a design of
// "Проволока Б-2" as the engine writes it): the one table the reader's own test, the wizard's kind page and
// the batch build (tvhost --spring) run, so every path refuses the same files on the same line.
#pragma once

#include "cp1251.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace spr::testing {

// The example file's lines in UTF-8, without their CR LF.
inline std::vector<std::string> ExampleDataLines() {
  std::ifstream in(SPRING_SOURCE_DIR "install/Examples/torsion_spring.dat_crs", std::ios::binary);
  const std::string text = cp1251::toUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Lines back into the bytes of a file: Windows-1251, CR LF.
inline std::string DataFileBytes(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return cp1251::fromUtf8(text);
}

struct DamagedFile {
  const char* what;
  int line;  // the line the refusal names; 0 for the file as a whole
  std::function<std::string(std::vector<std::string>)> make;  // the example's lines to the damaged bytes
};

// Line n (1-based) of the example replaced.
inline std::function<std::string(std::vector<std::string>)> Set(int n, std::string text) {
  return [n, text](std::vector<std::string> l) {
    l[static_cast<std::size_t>(n - 1)] = text;
    return DataFileBytes(l);
  };
}

inline std::vector<DamagedFile> DamagedFiles() {
  using Lines = std::vector<std::string>;
  return {
      {"empty file", 1, [](Lines) { return std::string(); }},
      {"a byte-order mark alone", 1, [](Lines) { return std::string("\xEF\xBB\xBF"); }},
      {"no kind line", 1, [](Lines l) { l.erase(l.begin()); return DataFileBytes(l); }},
      {"unknown kind", 1, Set(1, "typCalc 1003")},
      {"kind not a number", 1, Set(1, "typCalc design")},
      {"cut after line 30: the material name lost", 31, [](Lines l) { l.resize(30); return DataFileBytes(l); }},
      {"cut after line 41", 42, [](Lines l) { l.resize(41); return DataFileBytes(l); }},
      {"cut inside line 25", 25,
       [](Lines l) { l.resize(25); l[24] = "TorqueM1"; return DataFileBytes(l); }},
      {"TorqueM1 line missing", 25, [](Lines l) { l.erase(l.begin() + 24); return DataFileBytes(l); }},
      {"two lines swapped", 25, [](Lines l) { std::swap(l[24], l[25]); return DataFileBytes(l); }},
      {"a later key at an entry's line", 21, Set(21, "Mass 3")},
      {"the identity at an entry's line", 16, Set(16, "MaterialId V5F20DFB699A7BFE370F335C3FC521EA9")},
      {"a word for a number", 17, Set(17, "WireDiameter abc")},
      {"letters inside a number", 26, Set(26, "TorqueM2 2OOO")},
      {"a unit after a number", 18, Set(18, "OuterDiameter 20mm")},
      {"two numbers", 18, Set(18, "OuterDiameter 20 30")},
      {"an empty number", 18, Set(18, "OuterDiameter")},
      {"infinite torque", 25, Set(25, "TorqueM1 inf")},
      {"minus infinite torque", 25, Set(25, "TorqueM1 -inf")},
      {"angle not a number", 19, Set(19, "WorkAngle nan")},
      {"endurance overflowing", 21, Set(21, "Endurance 1e999")},
      {"a NUL inside a number", 25, Set(25, std::string("TorqueM1 30\0" "0", 12))},
      {"class 1.5", 12, Set(12, "SpringClass 1.5")},
      {"class 3", 12, Set(12, "SpringClass 3")},
      {"class 0", 12, Set(12, "SpringClass 0")},
      {"grade 4", 13, Set(13, "SpringGrade 4")},
      {"grade 0", 13, Set(13, "SpringGrade 0")},
      {"other-material flag 2", 41, Set(41, "OtherMaterial 2")},
      {"other-material flag -1", 41, Set(41, "OtherMaterial -1")},
      {"end figure 7", 42, Set(42, "FigurePosition 7")},
      {"end figure 0", 42, Set(42, "FigurePosition 0")},
      {"end figure 2.5", 42, Set(42, "FigurePosition 2.5")},
      {"list material in lower case", 39, Set(39, "Mat_Spring 65г")},
      {"list material with a blank inside", 39, Set(39, "Mat_Spring 65 Г")},
      {"list material of no list", 39, Set(39, "Mat_Spring Сталь 45")},
      {"list material not given", 39, Set(39, "Mat_Spring")},
      {"a name longer than a record holds", 40, Set(40, "InpMat_Spring " + std::string(256, 'x'))},
      {"an identity that is no identifier", 64, Set(64, "MaterialId x' OR '1'='1")},
      {"a file far too large", 0,
       [](Lines l) { l.insert(l.end() - 1, 40000, "Comment " + std::string(30, 'x')); return DataFileBytes(l); }},
  };
}

}  // namespace spr::testing

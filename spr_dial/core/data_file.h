// The engine's text data format: "key value" lines in Windows-1251; the positional reader of the 40 input
// entries and the reader of the calculation kind.
#pragma once

#include "records.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spr {

enum class DataFileMode {
  Defaults,  // entry n on line n
  File,      // engine-written: "typCalc" line first, one more line skipped after entry 29
};

inline constexpr const char* kDefaultsFile = "Base/spring.dat_brs";
inline constexpr const char* kExchangeFile = "spr_crs.tmp";

// Reads the 40 entries into `into`; true when every entry was read. False (no message) when the file is
// missing or cannot be read, or when an entry does not convert (a number that is not finite, an integer
// outside its type); entries read before a failure keep their new values.
bool fnNamPathR(const std::string& fileName, DataFileMode mode, SpringInput& into);
// fnNamPathR into the library's `Input`.
bool fnNamPathR(const std::string& fileName, DataFileMode mode);
// The same over the bytes of a file already in memory.
bool ReadDataFileBytes(std::string_view bytes, DataFileMode mode, SpringInput& into);
// The defaults of `folder` + "Base/spring.dat_brs" into `Input`; shows "Параметры по умолчанию не доступны."
bool fnNamPath(const std::string& folder);

// A user's data file ("*.dat_crs") read whole and checked before anything of the input changes.
struct UserDataFile {
  bool ok = false;
  int kind = 0;         // typCalc: 1001 design, 1002 verification
  int line = 0;         // the first faulty line (1-based); 0 for the file as a whole
  std::string reason;   // untranslated text naming the fault, shown after the line
  std::string detail;   // the faulty text itself, shown as it stands (never translated)
  std::string materialId;   // the catalogue material's identity ("MaterialId"), empty when the file has none
  int materialIdLine = 0;   // its line, 0 without one
};
inline constexpr std::size_t kMaxMaterialIdLength = 63;
// Reads the engine's layout (file mode) into `into` only when the whole file is sound: the first line
// "typCalc 1001" or "1002", every line up to the last entry present, every number a number as a whole,
// the coded values in their ranges (class 1..2, grade 1..3, the other-material flag 0..1, the end figure
// 1..4), and every key the engine writes standing at its own line. A file that is valid UTF-8 with a byte
// above 127, or that starts with the UTF-8 byte-order mark, is read as UTF-8; any other as Windows-1251.
// A list material (`OtherMaterial` 0) must be named as one of the list, untranslated or in the translation of
// the dictionary loaded, and is stored untranslated; any other name is refused. The catalogue material's
// identity is the "MaterialId" line after the entries (letters and digits, at most 63): stored for a material
// from the input, cleared otherwise and when the file has none (an older file: a typed material).
// This is the one reader of user files: the wizard's kind page and the batch build both use it.
UserDataFile LoadUserDataFile(const std::string& fileName, SpringInput& into);
// The catalogue identity of an engine-written file ("MaterialId") into `into` after a positional read (the
// exchange file of a placed spring): set for a material from the input, cleared otherwise or without one.
void ReadMaterialIdentity(const std::string& fileName, SpringInput& into);
// The same over the bytes of such a file kept in memory (the exchange copy of this run).
void ReadMaterialIdentityOfBytes(std::string_view bytes, SpringInput& into);
// The same over the bytes of a file already in memory.
UserDataFile LoadUserDataBytes(std::string_view bytes, SpringInput& into);
// The fault of a refused file in one line, untranslated: "file: строка N: reason "detail"".
std::string UserDataFileFault(const std::string& fileName, const UserDataFile& file);

// The calculation kind of a data file: the "typCalc" value of its first 49 lines, taken to the nearest
// integer (ties to even), a later "typCalc" line replacing an earlier one, the scan ending after a line whose
// key or value is "#". nullopt when the file is missing or the kind is not above 0.
std::optional<int> ReadCalcKind(const std::string& fileName);
std::optional<int> CalcKindOfBytes(std::string_view bytes);

// One line of a data file: trimmed, split at its first blank, decoded to UTF-8.
struct DataLine {
  std::string key;
  std::string value;  // the rest of the line, leading blanks removed, inner blanks kept
};
// The first `maxLines` lines of the file (fewer when it ends earlier); nullopt when it is missing or a read
// fails. No end mark is looked for.
std::optional<std::vector<DataLine>> ReadDataLines(const std::string& fileName, std::size_t maxLines);
// The value of the first entry with the key (entries end at a line whose key or value is "#"); nullopt
// when absent.
std::optional<std::string> ReadKey(const std::string& fileName, const std::string& key);
// The same of a data file's bytes.
std::optional<std::string> KeyOfBytes(std::string_view bytes, const std::string& key);

}  // namespace spr

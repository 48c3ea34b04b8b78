// The engine's text data format: "key value" lines in Windows-1251; the positional reader of the 40 input
// entries and the reader of the calculation kind.
#pragma once

#include "records.h"

#include <optional>
#include <string>

namespace spr {

enum class DataFileMode {
  Defaults,  // entry n on line n
  File,      // engine-written: "typCalc" line first, one more line skipped after entry 29
};

inline constexpr const char* kDefaultsFile = "Base/spring.dat_brs";
inline constexpr const char* kExchangeFile = "spr_crs.tmp";

// Reads the 40 entries into `into`; true when every entry was read. False (no message) when the file is
// missing or cannot be read; entries read before a failure keep their new values.
bool fnNamPathR(const std::string& fileName, DataFileMode mode, SpringInput& into);
// fnNamPathR into the library's `Input`.
bool fnNamPathR(const std::string& fileName, DataFileMode mode);
// The defaults of `folder` + "Base/spring.dat_brs" into `Input`; shows "Параметры по умолчанию не доступны."
bool fnNamPath(const std::string& folder);
// The value of "typCalc" on the file's first line, if the file is a data file at all.
std::optional<int> ReadCalcKind(const std::string& fileName);
// The value of the first entry with the key (entries end at a "#" line); nullopt when absent.
std::optional<std::string> ReadKey(const std::string& fileName, const std::string& key);

}  // namespace spr

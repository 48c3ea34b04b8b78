// Reading the engine's text data files: lines of Windows-1251 text, "key value", read by position or by key.
#include "data_file.h"

#include "cp1251.h"
#include "library_state.h"
#include "message_service.h"
#include "text_functions.h"
#include "translation.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace spr {
namespace {

// A value longer than this is nonsense; the rest of such a line is skipped so memory stays bounded.
constexpr std::size_t kMaxLineBytes = std::size_t{4} << 20;
constexpr std::size_t kKindLines = 49;  // the kind reader looks no further
constexpr int kEntryCount = 40;
constexpr int kEntryBeforeSkip = 29;    // file mode: one line is dropped after this entry

using FilePtr = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Only a regular file counts as existing: a folder or a device would fail or block the reading.
FilePtr OpenDataFile(const std::string& fileName) {
  struct stat info {};
  if (stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {nullptr, &std::fclose};
  return {std::fopen(fileName.c_str(), "rb"), &std::fclose};
}

// Lines of a file or of bytes in memory; a line ends at CR, LF or CR LF.
class LineSource {
 public:
  explicit LineSource(std::FILE* file) : file_(file) {}
  explicit LineSource(std::string_view bytes) : window_(bytes) {}

  // The next line without its end; false when no byte is left (or a read failed).
  bool next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
      if (window_.empty() && !fill()) return any;
      any = true;
      const std::size_t end = window_.find_first_of("\r\n");
      const std::string_view part = window_.substr(0, end);
      if (line.size() < kMaxLineBytes) line.append(part.substr(0, kMaxLineBytes - line.size()));
      if (end == std::string_view::npos) {
        window_ = {};
        continue;
      }
      const char terminator = window_[end];
      window_.remove_prefix(end + 1);
      if (terminator == '\r') {
        if (window_.empty()) fill();
        if (!window_.empty() && window_.front() == '\n') window_.remove_prefix(1);
      }
      return true;
    }
  }
  bool failed() const { return failed_; }

 private:
  bool fill() {
    if (file_ == nullptr || failed_) return false;
    const std::size_t n = std::fread(buffer_, 1, sizeof buffer_, file_);
    if (n == 0) {
      failed_ = std::ferror(file_) != 0;
      return false;
    }
    window_ = std::string_view(buffer_, n);
    return true;
  }

  std::FILE* file_ = nullptr;
  std::string_view window_;
  bool failed_ = false;
  char buffer_[16384];
};

DataLine SplitLine(std::string_view cp1251Line) {
  std::string rest = TrimBlanks(cp1251::toUtf8(cp1251Line));
  DataLine line;
  line.key = SplitAt(rest, U' ');
  line.value = std::move(rest);
  return line;
}

bool IsEndMark(const DataLine& line) { return RemoveBlanks(line.key) == "#" || RemoveBlanks(line.value) == "#"; }

// The nearest integer, an exact half going to the even neighbour, whatever the floating-point environment.
double RoundHalfEven(double x) {
  const double below = std::floor(x);
  const double fraction = x - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

// The nearest int32 to a number, or nullopt when there is none (the conversion error of the format).
std::optional<std::int32_t> NearestInt32(double x) {
  if (!std::isfinite(x)) return std::nullopt;
  const double r = RoundHalfEven(x);
  if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(r);
}

enum class EntryType { Number, Integer, Byte, Text };
struct Entry {
  EntryType type;
  std::size_t offset;
};

#define SPR_ENTRY(type, field) Entry{EntryType::type, offsetof(SpringInput, field)}
// Entry n of the positional layout is element n - 1.
constexpr Entry kEntries[kEntryCount] = {
    SPR_ENTRY(Number, EngineValue0),     SPR_ENTRY(Number, AllowStress),
    SPR_ENTRY(Number, OtherAllowStress), SPR_ENTRY(Number, EngineValue64),
    SPR_ENTRY(Number, AllowStress2),     SPR_ENTRY(Number, EngineValue72),
    SPR_ENTRY(Number, Density),          SPR_ENTRY(Number, ShearModulus),
    SPR_ENTRY(Number, ElasticModulus),   SPR_ENTRY(Number, PoissonRatio),
    SPR_ENTRY(Integer, SpringClass),     SPR_ENTRY(Integer, SpringGrade),
    SPR_ENTRY(Integer, EngineValue852),  SPR_ENTRY(Number, Clearance),
    SPR_ENTRY(Number, EngineValue936),   SPR_ENTRY(Number, WireDiameter),
    SPR_ENTRY(Number, OuterDiameter),    SPR_ENTRY(Number, WorkAngle),
    SPR_ENTRY(Integer, EngineValue1424), SPR_ENTRY(Number, Endurance),
    SPR_ENTRY(Number, EngineValue912),   SPR_ENTRY(Integer, AngleIndex),
    SPR_ENTRY(Number, EngineValue960),   SPR_ENTRY(Number, TorqueM1),
    SPR_ENTRY(Number, TorqueM2),         SPR_ENTRY(Number, EngineValue984),
    SPR_ENTRY(Number, EngineValue992),   SPR_ENTRY(Number, EngineValue1000),
    SPR_ENTRY(Number, EngineValue1008),  SPR_ENTRY(Number, EngineValue1016),
    SPR_ENTRY(Number, WorkTurns),        SPR_ENTRY(Number, AddTurns),
    SPR_ENTRY(Number, EngineValue1408),  SPR_ENTRY(Number, EngineValue1088),
    SPR_ENTRY(Number, EngineValue1096),  SPR_ENTRY(Number, EngineValue1104),
    SPR_ENTRY(Text, MaterialName),       SPR_ENTRY(Text, OtherMaterialName),
    SPR_ENTRY(Byte, OtherMaterial),      SPR_ENTRY(Integer, FigurePosition),
};
#undef SPR_ENTRY

// Stores one entry's value text; false when it does not convert. The record is packed, so fields are
// written byte-wise.
bool StoreEntry(const Entry& entry, const std::string& value, SpringInput& into) {
  auto* field = reinterpret_cast<unsigned char*>(&into) + entry.offset;
  if (entry.type == EntryType::Text) {
    ShortString text{};
    text.assign(value);  // cut to 255 characters
    std::memcpy(field, &text, sizeof text);
    return true;
  }
  const double number = ReadNumber(value);
  if (!std::isfinite(number)) return false;
  switch (entry.type) {
    case EntryType::Number:
      std::memcpy(field, &number, sizeof number);
      return true;
    case EntryType::Integer: {
      const std::optional<std::int32_t> n = NearestInt32(number);
      if (!n) return false;
      std::memcpy(field, &*n, sizeof *n);
      return true;
    }
    case EntryType::Byte: {
      const std::optional<std::int32_t> n = NearestInt32(number);
      if (!n || *n < 0 || *n > 255) return false;
      *field = static_cast<std::uint8_t>(*n);
      return true;
    }
    case EntryType::Text:
      break;
  }
  return false;
}

bool ReadEntries(LineSource& source, DataFileMode mode, SpringInput& into) {
  std::string line;
  if (mode == DataFileMode::File) source.next(line);  // the "typCalc" line
  for (int i = 0; i < kEntryCount; ++i) {
    if (!source.next(line)) line.clear();  // a line missing at the end reads as empty
    if (source.failed()) return false;
    if (!StoreEntry(kEntries[i], SplitLine(line).value, into)) return false;
    if (mode == DataFileMode::File && i + 1 == kEntryBeforeSkip) source.next(line);
  }
  return !source.failed();
}

std::optional<int> ReadKind(LineSource& source) {
  int kind = 0;
  std::string raw;
  for (std::size_t n = 0; n < kKindLines && source.next(raw); ++n) {
    const DataLine line = SplitLine(raw);
    if (RemoveBlanks(line.key) == "typCalc") {
      const std::optional<std::int32_t> value = NearestInt32(ReadNumber(line.value));
      if (!value) break;  // a conversion error ends the reading with the kind found so far
      kind = *value;
    }
    if (IsEndMark(line)) break;
  }
  if (kind <= 0) return std::nullopt;
  return kind;
}

}  // namespace

bool fnNamPathR(const std::string& fileName, DataFileMode mode, SpringInput& into) {
  const FilePtr file = OpenDataFile(fileName);
  if (!file) return false;
  LineSource source(file.get());
  return ReadEntries(source, mode, into);
}

bool fnNamPathR(const std::string& fileName, DataFileMode mode) { return fnNamPathR(fileName, mode, Input); }

bool ReadDataFileBytes(std::string_view bytes, DataFileMode mode, SpringInput& into) {
  LineSource source(bytes);
  return ReadEntries(source, mode, into);
}

bool fnNamPath(const std::string& folder) {
  if (fnNamPathR(folder + kDefaultsFile, DataFileMode::Defaults)) return true;
  ShowMessage(Translate("Внимание!") + "\r\n" + Translate("Параметры по умолчанию не доступны."),
              MessageIcon::Exclamation);
  return false;
}

std::optional<int> ReadCalcKind(const std::string& fileName) {
  const FilePtr file = OpenDataFile(fileName);
  if (!file) return std::nullopt;
  LineSource source(file.get());
  return ReadKind(source);
}

std::optional<int> CalcKindOfBytes(std::string_view bytes) {
  LineSource source(bytes);
  return ReadKind(source);
}

std::optional<std::vector<DataLine>> ReadDataLines(const std::string& fileName, std::size_t maxLines) {
  const FilePtr file = OpenDataFile(fileName);
  if (!file) return std::nullopt;
  LineSource source(file.get());
  std::vector<DataLine> lines;
  std::string raw;
  while (lines.size() < maxLines && source.next(raw)) lines.push_back(SplitLine(raw));
  if (source.failed()) return std::nullopt;
  return lines;
}

std::optional<std::string> ReadKey(const std::string& fileName, const std::string& key) {
  const FilePtr file = OpenDataFile(fileName);
  if (!file) return std::nullopt;
  LineSource source(file.get());
  std::string raw;
  while (source.next(raw)) {
    DataLine line = SplitLine(raw);
    if (line.key == key) return std::move(line.value);
    if (IsEndMark(line)) break;
  }
  return std::nullopt;
}

}  // namespace spr

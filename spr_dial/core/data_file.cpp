// Reading the engine's text data files: lines of Windows-1251 text, "key value", read by position or by key.
#include "data_file.h"

#include "cp1251.h"
#include "library_state.h"
#include "list_materials.h"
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

// The keys the engine writes on lines 1..42 of its files (docs/engine.md, "Keys of spr_crs.tmp").
constexpr std::string_view kFileKeys[] = {
    "typCalc",     "Rm",        "AllowStress",   "OtherAllowStress", "Sigma3",        "AllowStress2",
    "SigmaZul",    "Density",   "ShearModulus",  "ElasticModulus",   "PoissonRatio",  "SpringClass",
    "SpringGrade", "SafetyFatigue", "Clearance", "Pitch",            "WireDiameter",  "OuterDiameter",
    "WorkAngle",   "WireLength", "Endurance",    "q",                "AngleIndex",    "TorqueM1Copy",
    "TorqueM1",    "TorqueM2",  "TorqueMax",     "Rate",             "d",             "n",
    "M3",          "AngleMax",  "WorkTurns",     "AddTurns",         "TurnsChange",   "M2",
    "Alpha1",      "Alpha2",    "Mat_Spring",    "InpMat_Spring",    "OtherMaterial", "FigurePosition",
};
constexpr int kFileLines = 42;
// Later lines the engine writes: a key of these at one of the 42 positions is out of place too.
constexpr std::string_view kLaterKeys[] = {
    "Alpha3",    "Sigma2",      "Dm",        "Di3",       "L0",        "Mass",           "Sigma1",
    "CoilGap",   "CoilPitch",   "Index",     "Di0",       "Arbor",     "Utilisation",    "SigmaAmp",
    "SigmaMean", "FatigueStrength", "SigmaAmpAllowed", "BodyPerD", "MassGrams", "MatStandard",
    "MatCondition", "MaterialId"};
// The catalogue material's identity follows the 42 lines; an older file has none (a typed material).
constexpr std::string_view kMaterialIdKey = "MaterialId";
constexpr int kMaterialNameLine = 39;
// Lines looked through for the identity: the engine writes it before its end mark on line 65.
constexpr int kMaxKeyedLines = 128;
constexpr std::size_t kMaxUserFileBytes = std::size_t{1} << 20;
constexpr std::size_t kShortStringChars = 255;  // a name longer than the record holds would be cut

// The coded values and their ranges, by line.
struct CodedRange {
  int line;
  int low, high;
};
constexpr CodedRange kCodedRanges[] = {{12, 1, 2}, {13, 1, 3}, {41, 0, 1}, {42, 1, 4}};

bool ValidUtf8(std::string_view bytes, bool& nonAscii) {
  nonAscii = false;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    nonAscii = true;
    int follow = 0;
    char32_t ch = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      follow = 1;
      ch = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      follow = 2;
      ch = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      follow = 3;
      ch = c & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(follow) >= bytes.size()) return false;
    for (int k = 1; k <= follow; ++k) {
      const auto n = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((n & 0xC0) != 0x80) return false;
      ch = (ch << 6) | (n & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
    if ((follow == 2 && ch < 0x800) || (follow == 3 && (ch < 0x10000 || ch > 0x10FFFF)) ||
        (ch >= 0xD800 && ch <= 0xDFFF))
      return false;
    i += static_cast<std::size_t>(follow) + 1;
  }
  return true;
}

// The file's bytes in Windows-1251, whatever of the two encodings it was written in.
std::string AsCp1251(std::string bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  const std::string_view view(bytes);
  if (view.substr(0, kBom.size()) == kBom) return cp1251::fromUtf8(view.substr(kBom.size()));
  bool nonAscii = false;
  if (ValidUtf8(bytes, nonAscii) && nonAscii) return cp1251::fromUtf8(bytes);
  return bytes;
}

bool IsWriterKey(std::string_view key) {
  for (const std::string_view k : kFileKeys)
    if (k == key) return true;
  for (const std::string_view k : kLaterKeys)
    if (k == key) return true;
  return false;
}

// A catalogue identifier: letters and digits only (the catalogue's are "V" and 32 hexadecimal digits), so it
// can never be more than a key of the catalogue's query.
bool IdentifierValid(std::string_view id) {
  if (id.empty() || id.size() > kMaxMaterialIdLength) return false;
  for (const char c : id)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

UserDataFile Fault(int line, std::string reason, std::string detail = {}) {
  UserDataFile out;
  out.line = line;
  out.reason = std::move(reason);
  out.detail = std::move(detail);
  return out;
}

// The entry of a file line (file mode), or -1 for line 1 and the skipped line 31.
int EntryOfLine(int line) {
  if (line >= 2 && line <= kEntryBeforeSkip + 1) return line - 2;
  if (line >= kEntryBeforeSkip + 3 && line <= kFileLines) return line - 3;
  return -1;
}

UserDataFile CheckUserBytes(std::string_view bytes) {
  if (bytes.empty()) return Fault(1, "Файл пуст.");
  LineSource source(bytes);
  std::vector<DataLine> lines;
  std::string raw;
  while (static_cast<int>(lines.size()) < kFileLines && source.next(raw)) lines.push_back(SplitLine(raw));
  UserDataFile out;
  for (int n = 1; n <= kFileLines; ++n) {
    if (n > static_cast<int>(lines.size())) return Fault(n, "Строка отсутствует: файл короче, чем нужно.");
    if (source.failed()) return Fault(0, "Файл не найден или не читается.");
    const DataLine& line = lines[static_cast<std::size_t>(n - 1)];
    const std::string key = RemoveBlanks(line.key);
    const std::string_view expected = kFileKeys[n - 1];
    if (key != expected && IsWriterKey(key)) return Fault(n, "Ключ не на своей строке:", key);
    if (n == 1) {
      if (key != "typCalc") return Fault(1, "Нет вида расчета (typCalc).", line.key);
      const std::optional<double> kind = TryReadNumber(line.value);
      if (!kind || (*kind != kCalcDesign && *kind != kCalcVerify))
        return Fault(1, "Неизвестный вид расчета:", line.value);
      out.kind = static_cast<int>(*kind);
      continue;
    }
    const int entry = EntryOfLine(n);
    if (entry < 0) continue;
    if (kEntries[entry].type == EntryType::Text) {
      if (CharCount(line.value) > kShortStringChars) return Fault(n, "Название длиннее 255 знаков:", line.value);
      continue;
    }
    const std::optional<double> number = TryReadNumber(line.value);
    if (!number || !std::isfinite(*number)) return Fault(n, "Значение не является числом:", line.value);
    for (const CodedRange& range : kCodedRanges)
      if (range.line == n && (*number != std::floor(*number) || *number < range.low || *number > range.high))
        return Fault(n, "Значение вне допустимых пределов:", line.value);
  }
  // The lines after the entries, up to the end mark: only the identity is taken from them.
  for (int n = kFileLines + 1; n <= kMaxKeyedLines && source.next(raw); ++n) {
    const DataLine line = SplitLine(raw);
    if (IsEndMark(line)) break;
    if (RemoveBlanks(line.key) != kMaterialIdKey) continue;
    const std::string id = TrimBlanks(line.value);
    if (!id.empty() && !IdentifierValid(id)) return Fault(n, "Недопустимый идентификатор материала:", line.value);
    out.materialId = id;
    out.materialIdLine = n;
  }
  if (source.failed()) return Fault(0, "Файл не найден или не читается.");
  out.ok = true;
  return out;
}

}  // namespace

UserDataFile LoadUserDataFile(const std::string& fileName, SpringInput& into) {
  const FilePtr file = OpenDataFile(fileName);
  if (!file) return Fault(0, "Файл не найден или не читается.");
  std::string bytes;
  char buffer[16384];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
    bytes.append(buffer, n);
    if (bytes.size() > kMaxUserFileBytes) return Fault(0, "Файл слишком велик для файла исходных данных.");
  }
  if (std::ferror(file.get())) return Fault(0, "Файл не найден или не читается.");
  return LoadUserDataBytes(bytes, into);
}

UserDataFile LoadUserDataBytes(std::string_view bytes, SpringInput& into) {
  if (bytes.size() > kMaxUserFileBytes) return Fault(0, "Файл слишком велик для файла исходных данных.");
  const std::string text = AsCp1251(std::string(bytes));
  UserDataFile checked = CheckUserBytes(text);
  if (!checked.ok) return checked;
  SpringInput read = into;
  if (!ReadDataFileBytes(text, DataFileMode::File, read))
    return Fault(0, "Файл не читается как файл исходных данных.");
  if (read.OtherMaterial == 0) {
    // A list material is rated from the engine's table by its name: a name of no list material would be
    // rated with whatever permissible stress the file carries, so it is refused.
    const std::string name = read.MaterialName.text();
    const std::optional<std::string> listed = ListMaterialOf(name);
    if (!listed) return Fault(kMaterialNameLine, "Материал не из списка материалов:", name);
    read.MaterialName.assign(*listed);
    read.MaterialId = ShortString{};
  } else {
    // Without the key the material is a typed one: an identity left from an earlier spring must not stay.
    read.MaterialId = ShortString{};
    read.MaterialId.assign(checked.materialId);
  }
  into = read;
  return checked;
}

namespace {

std::optional<std::string> KeyOf(LineSource& source, const std::string& key) {
  std::string raw;
  while (source.next(raw)) {
    DataLine line = SplitLine(raw);
    if (line.key == key) return std::move(line.value);
    if (IsEndMark(line)) break;
  }
  return std::nullopt;
}

void AssignMaterialIdentity(const std::optional<std::string>& id, SpringInput& into) {
  if (id && IdentifierValid(TrimBlanks(*id))) into.MaterialId.assign(TrimBlanks(*id));
}

}  // namespace

void ReadMaterialIdentity(const std::string& fileName, SpringInput& into) {
  into.MaterialId = ShortString{};
  if (into.OtherMaterial == 0) return;
  AssignMaterialIdentity(ReadKey(fileName, std::string(kMaterialIdKey)), into);
}

void ReadMaterialIdentityOfBytes(std::string_view bytes, SpringInput& into) {
  into.MaterialId = ShortString{};
  if (into.OtherMaterial == 0) return;
  LineSource source(bytes);
  AssignMaterialIdentity(KeyOf(source, std::string(kMaterialIdKey)), into);
}

std::string UserDataFileFault(const std::string& fileName, const UserDataFile& file) {
  std::string text = fileName;
  if (file.line > 0) text += ": строка " + std::to_string(file.line);
  text += ": " + file.reason;
  if (!file.detail.empty()) text += " \"" + file.detail + "\"";
  return text;
}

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
  return KeyOf(source, key);
}

std::optional<std::string> KeyOfBytes(std::string_view bytes, const std::string& key) {
  LineSource source(bytes);
  return KeyOf(source, key);
}

}  // namespace spr

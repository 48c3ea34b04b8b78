// The read-only dBase reader: every size and offset the file declares is checked against the buffers and
// the file itself before use, so a damaged or hostile file reads as empty fields or fails to open.
#include "dbf_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "cp1251.h"
#include "text_functions.h"

namespace spr {
namespace {

constexpr std::size_t kStreamBufferSize = 4096;
constexpr long long kMaxSkip = 512;

bool IsNameByte(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Size of an open file, or -1 when the system cannot tell. Asked of the descriptor, so the stream keeps
// its position and its buffer, which usually already holds the whole small table.
long long FileSize(std::FILE* file) {
  struct stat info {};
  if (fstat(fileno(file), &info) != 0) return -1;
  return static_cast<long long>(info.st_size);
}

}  // namespace

DbfFile::~DbfFile() { close(); }

bool DbfFile::open(const std::string& path) {
  close();
  // Read-only: the reader never writes, and a table on a read-only medium must open as well.
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return false;
  path_ = path;
  // A buffer of our own spares the stream its own size query; one read usually takes in the whole table.
  streamBuffer_ = std::make_unique_for_overwrite<char[]>(kStreamBufferSize);
  std::setvbuf(file_, streamBuffer_.get(), _IOFBF, kStreamBufferSize);

  DbfHeader header{};
  if (std::fread(&header, sizeof header, 1, file_) != 1 || header.headerLength < sizeof(DbfHeader)) {
    close();
    return false;
  }
  headerLength_ = header.headerLength;
  recordLength_ = header.recordLength;

  // The header length gives the descriptor count; a terminator byte behind the descriptors is ignored.
  const int declaredFields =
      (headerLength_ - static_cast<int>(sizeof(DbfHeader))) / static_cast<int>(sizeof(DbfDescriptor));
  const int keptFields = std::min(declaredFields, kMaxFields);
  std::uint16_t offset = 1;  // behind the deletion flag; 50 fields of at most 255 bytes fit in 16 bits
  for (int i = 0; i < keptFields; ++i) {
    DbfDescriptor raw{};
    if (std::fread(&raw, sizeof raw, 1, file_) != 1) {
      close();
      return false;
    }
    DbfFieldDescriptor field;
    std::size_t n = 0;
    while (n < sizeof raw.name && IsNameByte(raw.name[n])) ++n;
    field.name.assign(raw.name, n);
    field.length = raw.length;
    field.offset = offset;
    offset = static_cast<std::uint16_t>(offset + raw.length);
    fields_.push_back(std::move(field));
  }

  // Only complete records are reachable: a truncated file or a record count beyond it reads as shorter.
  const long long size = FileSize(file_);
  filePosition_ =
      static_cast<long long>(sizeof(DbfHeader)) + static_cast<long long>(sizeof(DbfDescriptor)) * keptFields;
  long long available = 0;
  if (size > headerLength_ && recordLength_ > 0) available = (size - headerLength_) / recordLength_;
  recordCount_ = static_cast<std::int32_t>(std::clamp<long long>(header.recordCount, 0, available));

  record_.assign(recordLength_, ' ');
  previousRecord_.assign(recordLength_, ' ');
  current_ = 0;
  previous_ = 0;
  if (recordCount_ >= 1 && !goTo(1)) {
    close();
    return false;
  }
  return true;
}

void DbfFile::close() {
  if (file_ != nullptr) std::fclose(file_);  // before its buffer goes
  file_ = nullptr;
  streamBuffer_.reset();
  path_.clear();
  recordCount_ = 0;
  headerLength_ = 0;
  recordLength_ = 0;
  fields_.clear();
  record_.clear();
  previousRecord_.clear();
  current_ = 0;
  previous_ = 0;
  filePosition_ = -1;
}

bool DbfFile::isOpen() const { return file_ != nullptr; }

bool DbfFile::goTo(std::int32_t n) {
  if (file_ == nullptr || n < 1 || n > recordCount_) return false;
  if (n == current_) return true;  // already in the buffer; the reader never writes, so it is current
  if (n == previous_) {
    // One step back, as the nearest-diameter lookup takes after its walk: the record read before is kept.
    std::swap(record_, previousRecord_);
    std::swap(current_, previous_);
    return true;
  }
  const long long start = headerLength_ + static_cast<long long>(n - 1) * recordLength_;
  // A walk from record to record reads on without seeking (a seek drops the stream's buffer, which usually
  // holds the whole table); a small gap, such as the header terminator, is read over.
  bool positioned = start == filePosition_;
  if (!positioned && start > filePosition_ && filePosition_ >= 0 && start - filePosition_ <= kMaxSkip) {
    std::array<char, kMaxSkip> skipped{};
    const auto gap = static_cast<std::size_t>(start - filePosition_);
    positioned = std::fread(skipped.data(), 1, gap, file_) == gap;
  }
  const bool read = (positioned || fseeko(file_, static_cast<off_t>(start), SEEK_SET) == 0) &&
                    std::fread(previousRecord_.data(), 1, previousRecord_.size(), file_) == previousRecord_.size();
  if (!read) {
    std::fill(record_.begin(), record_.end(), ' ');
    filePosition_ = -1;
    current_ = 0;
    previous_ = 0;
    return false;
  }
  std::swap(record_, previousRecord_);
  previous_ = current_;
  filePosition_ = start + recordLength_;
  current_ = n;
  return true;
}

std::string_view DbfFile::fieldBytes(const std::string& name, int* index) const {
  if (index != nullptr) *index = fieldCount() + 1;
  // A dBase field name has at most 10 characters and a NUL; one that fills all 11 bytes is damaged.
  if (name.empty() || name.size() >= sizeof(DbfDescriptor::name)) return {};
  const auto found = std::find_if(fields_.begin(), fields_.end(),
                                  [&](const DbfFieldDescriptor& f) { return f.name == name; });
  if (found == fields_.end()) return {};
  if (index != nullptr) *index = static_cast<int>(found - fields_.begin()) + 1;
  if (current_ == 0) return {};
  const std::size_t begin = found->offset;
  const std::size_t end = begin + found->length;
  if (end > record_.size()) return {};
  return std::string_view(record_.data() + begin, end - begin);
}

std::string DbfFile::fieldText(const std::string& name, int* index) const {
  return cp1251::toUtf8(fieldBytes(name, index));
}

long double DbfFile::fieldNumber(const std::string& name) const {
  // Read from the raw bytes: no Windows-1251 code above 127 is a digit, sign or separator.
  std::array<char, 256> digits;  // a field is at most 255 bytes; only the first n are used
  std::size_t n = 0;
  for (const char c : fieldBytes(name)) {
    const char p = c == ',' ? '.' : c;
    if (p == '+' || p == '-' || p == '.' || (p >= '0' && p <= '9')) digits[n++] = p;
  }
  return ReadNumber(std::string_view(digits.data(), n));
}

bool DbfFile::locate(const std::string& name, double x, bool restore) {
  const std::int32_t remembered = current_;
  bool found = false;
  for (std::int32_t n = 1; n <= recordCount_; ++n) {
    if (!goTo(n)) break;
    const long double v = fieldNumber(name);
    if (v == x) {
      found = true;
      break;
    }
    if (v > x) break;
  }
  if (!found && restore) goTo(remembered);
  return found;
}

}  // namespace spr

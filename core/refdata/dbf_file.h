// A minimal read-only dBase reader: header, up to 50 field descriptors, one record buffer.
// It survives any bytes: a damaged file fails to open or reads as empty fields, never outside a buffer.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace spr {

// The file layout of dBase III (little-endian), shared by the reader and the table writer tool.
#pragma pack(push, 1)
struct DbfHeader {
  std::uint8_t version;  // 0x03: dBase III without memo
  std::uint8_t date[3];  // last change: year - 1900, month, day
  std::int32_t recordCount;
  std::uint16_t headerLength;  // 32 + 32 * fields + 1 (the 0x0D terminator)
  std::uint16_t recordLength;  // 1 (deletion flag) + the field lengths
  std::uint8_t reserved[17];
  std::uint8_t languageDriver;  // code page mark; 0xC9 is Windows-1251
  std::uint8_t reserved2[2];
};
struct DbfDescriptor {
  char name[11];  // NUL-padded
  char type;      // 'C' text, 'N' number, ...
  std::uint8_t dataAddress[4];
  std::uint8_t length;
  std::uint8_t decimals;
  std::uint8_t reserved[14];
};
#pragma pack(pop)
static_assert(std::endian::native == std::endian::little, "the dBase layout is read in place");
static_assert(sizeof(DbfHeader) == 32);
static_assert(offsetof(DbfHeader, version) == 0);
static_assert(offsetof(DbfHeader, date) == 1);
static_assert(offsetof(DbfHeader, recordCount) == 4);
static_assert(offsetof(DbfHeader, headerLength) == 8);
static_assert(offsetof(DbfHeader, recordLength) == 10);
static_assert(offsetof(DbfHeader, reserved) == 12);
static_assert(offsetof(DbfHeader, languageDriver) == 29);
static_assert(offsetof(DbfHeader, reserved2) == 30);
static_assert(sizeof(DbfDescriptor) == 32);
static_assert(offsetof(DbfDescriptor, name) == 0);
static_assert(offsetof(DbfDescriptor, type) == 11);
static_assert(offsetof(DbfDescriptor, dataAddress) == 12);
static_assert(offsetof(DbfDescriptor, length) == 16);
static_assert(offsetof(DbfDescriptor, decimals) == 17);
static_assert(offsetof(DbfDescriptor, reserved) == 18);
inline constexpr std::uint8_t kDbfHeaderTerminator = 0x0D;
inline constexpr std::uint8_t kDbfFileEnd = 0x1A;

struct DbfFieldDescriptor {
  std::string name;  // leading run of A-Z, a-z, 0-9 and '_' of the 11 name bytes
  std::uint8_t length = 0;
  std::uint16_t offset = 0;  // start in the record: 1 + lengths of the fields before (16-bit sum)
};

class DbfFile {
 public:
  static constexpr int kMaxFields = 50;

  DbfFile() = default;
  DbfFile(const DbfFile&) = delete;
  DbfFile& operator=(const DbfFile&) = delete;
  ~DbfFile();

  // Opens read-only. False when the file does not exist, its header or field descriptors cannot be read,
  // or its header length is below the 32 header bytes; loads record 1 otherwise. Of more than kMaxFields
  // descriptors the first kMaxFields are read. The record count is that of the header, limited to the
  // complete records the file holds (a negative count reads as none).
  bool open(const std::string& path);
  void close();
  bool isOpen() const;

  // Reads record n (1-based) when 1 <= n <= recordCount(); any other n changes nothing and gives false.
  // A read that fails leaves no current record (every field reads as empty) and gives false.
  bool goTo(std::int32_t n);
  std::int32_t currentRecord() const { return current_; }
  std::int32_t recordCount() const { return recordCount_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  const std::vector<DbfFieldDescriptor>& fields() const { return fields_; }

  // The named field of the current record as it stands (Windows-1251 decoded, blanks kept); empty when no
  // field has that name (case-sensitive; a name filling all 11 name bytes is never found), when there is no
  // current record, or when the field runs past the record. `index` gets the 1-based descriptor index, or
  // fieldCount() + 1.
  std::string fieldText(const std::string& name, int* index = nullptr) const;
  // fieldText with commas as points and every character but + - . 0-9 dropped; a blank field gives 0.
  long double fieldNumber(const std::string& name) const;
  // Walks records 1.. until the field equals x (found) or exceeds it; see the diameter base.
  bool locate(const std::string& name, double x, bool restore);

 private:
  // The raw Windows-1251 bytes of the named field of the current record (see fieldText).
  std::string_view fieldBytes(const std::string& name, int* index = nullptr) const;

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> streamBuffer_;  // the stream's buffer; outlives the stream
  std::string path_;
  std::int32_t recordCount_ = 0;
  std::uint16_t headerLength_ = 0;
  std::uint16_t recordLength_ = 0;
  std::vector<DbfFieldDescriptor> fields_;
  std::vector<char> record_;
  std::vector<char> previousRecord_;  // the record current before, so one step back reads nothing
  std::int32_t current_ = 0;
  std::int32_t previous_ = 0;
  long long filePosition_ = -1;  // where the next read starts, so that a walk through the records never seeks
};

}  // namespace spr

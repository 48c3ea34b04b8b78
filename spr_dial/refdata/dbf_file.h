// A minimal read-only dBase reader: header, up to 50 field descriptors, one record buffer.
// It survives any bytes: a damaged file fails to open or reads as empty fields, never outside a buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace spr {

struct DbfFieldDescriptor {
  std::string name;        // leading run of A-Z, a-z, 0-9 and '_' of the 11 name bytes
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

  // False when the file does not exist or any read fails; loads record 1 otherwise.
  bool open(const std::string& path);
  void close();
  bool isOpen() const;

  // Reads record n (1-based) when 1 <= n <= recordCount(); any other n changes nothing.
  void goTo(std::int32_t n);
  std::int32_t currentRecord() const { return current_; }
  std::int32_t recordCount() const { return recordCount_; }
  int fieldCount() const { return static_cast<int>(fields_.size()); }
  const std::vector<DbfFieldDescriptor>& fields() const { return fields_; }

  // The named field of the current record as it stands (Windows-1251 decoded, blanks kept);
  // empty when no field has that name. `index` gets the 1-based descriptor index, or fieldCount() + 1.
  std::string fieldText(const std::string& name, int* index = nullptr) const;
  // fieldText with commas as points and every character but + - . 0-9 dropped; a blank field gives 0.
  long double fieldNumber(const std::string& name) const;
  // Walks records 1.. until the field equals x (found) or exceeds it; see the diameter base.
  bool locate(const std::string& name, double x, bool restore);

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  std::int32_t recordCount_ = 0;
  std::uint16_t headerLength_ = 0;
  std::uint16_t recordLength_ = 0;
  std::vector<DbfFieldDescriptor> fields_;
  std::vector<char> record_;
  std::int32_t current_ = 0;
};

}  // namespace spr

// mkdbf: writes a dBase III table from a reviewable text list, so shipped tables are built, never edited.
// Usage: mkdbf LIST OUTPUT. The list (UTF-8) holds comment lines ("#"), a "date YYYY-MM-DD" line, one
// "field NAME TYPE LENGTH [DECIMALS]" line per field (TYPE C text or N number), then one record per line
// with its values separated by ";".
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cp1251.h"
#include "dbf_file.h"
#include "text_functions.h"

namespace {

struct Field {
  std::string name;
  char type = 'C';
  int length = 0;
  int decimals = 0;
};

struct Table {
  int year = 0;
  int month = 0;
  int day = 0;
  std::vector<Field> fields;
  std::vector<std::string> records;  // encoded, without the deletion flag
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  std::cerr << "mkdbf: " << where << ": " << what << '\n';
  std::exit(1);
}

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;  // 10 characters and a NUL in 11 bytes
  for (const char c : name)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return name[0] >= 'A' && name[0] <= 'Z';
}

Field ParseField(std::istringstream& words, const std::string& where) {
  Field field;
  std::string type;
  if (!(words >> field.name >> type >> field.length))
    Fail(where, "expected: field NAME TYPE LENGTH [DECIMALS]");
  if (!(words >> field.decimals)) field.decimals = 0;
  if (!ValidName(field.name))
    Fail(where, "field name must be 1 to 10 of A-Z, 0-9, _ and start with a letter");
  if (type != "C" && type != "N") Fail(where, "field type must be C or N");
  field.type = type[0];
  if (field.length < 1 || field.length > (field.type == 'N' ? 20 : 254))
    Fail(where, "field length out of range");
  if (field.decimals < 0 || (field.decimals > 0 && (field.type != 'N' || field.decimals > field.length - 2)))
    Fail(where, "decimals out of range");
  return field;
}

std::string EncodeValue(const Field& field, const std::string& value, const std::string& where) {
  if (field.type == 'N') {
    const auto number = spr::TryReadNumber(value);
    if (!number || value.find(',') != std::string::npos) Fail(where, "not a number: \"" + value + "\"");
    const std::string text = spr::FixedText(field.length, field.decimals, *number);
    if (text.size() > static_cast<std::size_t>(field.length))
      Fail(where, "number wider than its field: " + value);
    return text;
  }
  for (std::size_t pos = 0; pos < value.size();)
    if (spr::cp1251::codeOf(spr::cp1251::nextChar(value, pos)) < 0)
      Fail(where, "character without a Windows-1251 code: " + value);
  std::string bytes = spr::cp1251::fromUtf8(value);
  if (bytes.size() > static_cast<std::size_t>(field.length))
    Fail(where, "text longer than its field: " + value);
  bytes.resize(static_cast<std::size_t>(field.length), ' ');
  return bytes;
}

Table ReadList(const std::string& listPath) {
  std::ifstream in(listPath);
  if (!in) Fail(listPath, "cannot open");
  Table table;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = listPath + ":" + std::to_string(number);
    const std::string trimmed = spr::TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::istringstream words(trimmed);
    std::string keyword;
    words >> keyword;
    if (keyword == "date") {
      std::string date;
      words >> date;
      if (std::sscanf(date.c_str(), "%4d-%2d-%2d", &table.year, &table.month, &table.day) != 3 ||
          table.year < 1900 || table.year > 2155 || table.month < 1 || table.month > 12 || table.day < 1 ||
          table.day > 31)
        Fail(where, "expected: date YYYY-MM-DD");
      continue;
    }
    if (keyword == "field") {
      if (!table.records.empty()) Fail(where, "fields must come before the records");
      table.fields.push_back(ParseField(words, where));
      continue;
    }
    if (table.fields.empty()) Fail(where, "a record before any field");
    std::vector<std::string> values;
    for (std::string rest = trimmed;;) {
      std::string head = spr::TextBefore(rest, U';');
      values.push_back(spr::TrimBlanks(head));
      if (head.size() == rest.size()) break;
      rest = rest.substr(head.size() + 1);
    }
    if (values.size() != table.fields.size())
      Fail(where, "expected " + std::to_string(table.fields.size()) + " values");
    std::string record;
    for (std::size_t i = 0; i < values.size(); ++i) record += EncodeValue(table.fields[i], values[i], where);
    table.records.push_back(record);
  }
  if (table.year == 0) Fail(listPath, "no date line");
  if (table.fields.empty()) Fail(listPath, "no field");
  if (table.fields.size() > 128) Fail(listPath, "more than 128 fields");
  return table;
}

std::string Encode(const Table& table) {
  int recordLength = 1;
  for (const Field& f : table.fields) recordLength += f.length;
  if (recordLength > 65535) Fail("table", "record too long");

  spr::DbfHeader header{};
  header.version = 0x03;
  header.date[0] = static_cast<std::uint8_t>(table.year - 1900);
  header.date[1] = static_cast<std::uint8_t>(table.month);
  header.date[2] = static_cast<std::uint8_t>(table.day);
  header.recordCount = static_cast<std::int32_t>(table.records.size());
  header.headerLength = static_cast<std::uint16_t>(sizeof(spr::DbfHeader) +
                                                   sizeof(spr::DbfDescriptor) * table.fields.size() + 1);
  header.recordLength = static_cast<std::uint16_t>(recordLength);
  header.languageDriver = 0xC9;  // Windows-1251 (Russian)

  std::string out(reinterpret_cast<const char*>(&header), sizeof header);
  for (const Field& f : table.fields) {
    spr::DbfDescriptor d{};
    std::memcpy(d.name, f.name.data(), f.name.size());
    d.type = f.type;
    d.length = static_cast<std::uint8_t>(f.length);
    d.decimals = static_cast<std::uint8_t>(f.decimals);
    out.append(reinterpret_cast<const char*>(&d), sizeof d);
  }
  out += static_cast<char>(spr::kDbfHeaderTerminator);
  for (const std::string& record : table.records) {
    out += ' ';  // not deleted
    out += record;
  }
  out += static_cast<char>(spr::kDbfFileEnd);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: mkdbf LIST OUTPUT\n";
    return 2;
  }
  const std::string bytes = Encode(ReadList(argv[1]));
  // Written beside the target and renamed, so a failed run never leaves half a table behind.
  const std::string temporary = std::string(argv[2]) + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) Fail(temporary, "cannot write");
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) Fail(argv[2], "cannot replace");
  return 0;
}

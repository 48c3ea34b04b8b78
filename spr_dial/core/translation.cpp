// The dictionary "spring.dic": Windows-1251 lines "source"="target", looked up by case-folded source.
#include "translation.h"

#include "case_fold.h"
#include "cp1251.h"
#include "text_functions.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <unordered_map>

namespace spr {
namespace {

struct Dictionary {
  bool loaded = false;
  // The file's bytes the entries were read from: a host that builds many springs with the library loaded
  // asks for the same file on every build, and reading it costs little beside making the entries again.
  std::optional<std::string> source;
  // Folded source text -> target text (UTF-8); the first entry of a source wins.
  std::unordered_map<std::string, std::string> targets;
};

Dictionary& TheDictionary() {
  static Dictionary dictionary;
  return dictionary;
}

// Windows-1251 has no Greek letters, subscripts or mathematical signs, which the calculation sheet writes
// (σ₃ ≤ [σ]); the dictionary writes such a character as a numeric character reference, "&#963;" or
// "&#x3C3;". A reference that names no character is left as it stands.
std::string DecodeCharacterReferences(const std::string& utf8) {
  if (utf8.find("&#") == std::string::npos) return utf8;
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (utf8.compare(i, 2, "&#") == 0) {
      const bool hex = i + 2 < utf8.size() && (utf8[i + 2] == 'x' || utf8[i + 2] == 'X');
      std::size_t j = i + (hex ? 3 : 2);
      char32_t code = 0;
      std::size_t digits = 0;
      for (; j < utf8.size() && digits < 8; ++j, ++digits) {
        const char c = utf8[j];
        int value = -1;
        if (c >= '0' && c <= '9') value = c - '0';
        else if (hex && c >= 'a' && c <= 'f') value = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') value = c - 'A' + 10;
        if (value < 0) break;
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
      }
      const bool valid = digits > 0 && j < utf8.size() && utf8[j] == ';' && code > 0 && code <= 0x10FFFF &&
                         !(code >= 0xD800 && code <= 0xDFFF);
      if (valid) {
        cp1251::appendUtf8(out, code);
        i = j + 1;
        continue;
      }
    }
    out += utf8[i++];
  }
  return out;
}

// One line of the file: "source"="target". Positions as the format defines them: the source runs from the
// second character to the one before the first "=" sequence, the target from behind it to the last
// character but one.
void AddLine(std::string_view line, Dictionary& into) {
  const std::size_t p = line.find("\"=\"");
  std::string_view source;
  std::string_view target;
  if (p == std::string_view::npos) {
    if (line.size() > 3) target = line.substr(2, line.size() - 3);
  } else {
    if (p > 1) source = line.substr(1, p - 1);
    const std::size_t from = p + 3;
    if (line.size() > from + 1) target = line.substr(from, line.size() - 1 - from);
  }
  // An empty source never stands for a text: a malformed or comment line must not turn every empty
  // caption into its remains.
  if (source.empty()) return;
  into.targets.emplace(FoldCase(DecodeCharacterReferences(cp1251::toUtf8(source))),
                       DecodeCharacterReferences(cp1251::toUtf8(target)));
}

}  // namespace

void LoadDictionaryBytes(std::string_view bytes) {
  Dictionary& dictionary = TheDictionary();
  dictionary.targets.clear();
  dictionary.source.reset();
  dictionary.loaded = true;
  // A line ends at a carriage return; line feeds are dropped wherever they stand.
  std::string line;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\r', start);
    if (end == std::string_view::npos) end = bytes.size();
    line.clear();
    for (std::size_t i = start; i < end; ++i)
      if (bytes[i] != '\n') line += bytes[i];
    AddLine(line, dictionary);
    start = end + 1;
  }
}

namespace {

std::optional<std::string> ReadDictionaryFile(const std::string& fullName) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(fullName.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  struct stat info {};
  if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  char block[65536];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, file.get())) > 0) bytes.append(block, n);
  if (std::ferror(file.get())) return std::nullopt;  // unreadable: no dictionary, nothing reported
  return bytes;
}

}  // namespace

void LoadDictionary(const std::string& fullName) {
  std::optional<std::string> bytes = ReadDictionaryFile(fullName);
  Dictionary& dictionary = TheDictionary();
  if (!bytes) {
    UnloadDictionary();
    return;
  }
  // The same bytes as the entries were made of: they stand as they are.
  if (dictionary.loaded && dictionary.source == bytes) return;
  LoadDictionaryBytes(*bytes);
  dictionary.source = std::move(bytes);
}

bool DictionaryLoaded() { return TheDictionary().loaded; }

void UnloadDictionary() {
  Dictionary& dictionary = TheDictionary();
  dictionary.loaded = false;
  dictionary.targets.clear();
  dictionary.source.reset();
}

std::string Translate(std::string_view text) {
  // Multi-line texts are kept in the dictionary with "||" for every line break.
  std::string result = ReplaceAll(text, "\r\n", "||");
  const Dictionary& dictionary = TheDictionary();
  if (dictionary.loaded && !result.empty()) {
    const auto found = dictionary.targets.find(FoldCase(result));
    if (found != dictionary.targets.end()) result = found->second;
  }
  return ReplaceAll(result, "||", "\r\n");
}

char InterfaceDecimalSeparator() { return DictionaryLoaded() ? '.' : ','; }

std::string InterfaceNumber(double x, int decimals) {
  return InterfaceDecimalSeparator() == ',' ? FixedTextComma(0, decimals, x) : FixedTextPoint(0, decimals, x);
}

}  // namespace spr

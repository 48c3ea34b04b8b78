// The host's document file: a versioned binary format of our own that keeps every object, text and macro
// parameter block byte for byte. Layout in docs/host.md; little-endian throughout.
#pragma once

#include "document.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvhost::file {

constexpr char kMagic[8] = {'T', 'V', 'H', 'D', 'O', 'C', '\r', '\n'};
// 2: macros keep their companions. Files of version 1 are read as well.
constexpr std::uint32_t kVersion = 2;
// Limits that keep a damaged file from asking for absurd amounts of memory.
constexpr std::uint32_t kMaxObjects = 4'000'000;
constexpr std::uint32_t kMaxText = 1 << 20;
constexpr std::uint32_t kMaxSection = 256u << 20;

TVHOST_EXPORT std::vector<std::uint8_t> Write(const Document& document);
// Builds a document from file bytes, giving its objects fresh references from `allocate`. On failure returns
// null and a UTF-8 message; the bytes are never trusted (every length and reference is checked).
TVHOST_EXPORT std::unique_ptr<Document> Read(const std::uint8_t* data, std::size_t size,
                                             const std::function<Ref()>& allocate, std::string& error);

// Whole-file helpers. WriteAtomically writes a temporary file beside `path`, flushes it and renames it over
// `path`, so a failure leaves any old file untouched. A symbolic link is written through (its target is
// replaced), an existing file keeps its permissions, and temporaries a killed save left in the folder are
// removed. A target that is not a regular file (device, FIFO, socket, folder, also at the end of a chain of
// links) is refused and left as it is, and so is a write-protected file unless a ReplaceReadOnly for it
// lives. ReadAll opens without blocking and reads regular files only.
TVHOST_EXPORT bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error);
TVHOST_EXPORT bool WriteAtomically(const std::string& path, const void* data, std::size_t size,
                                   std::string& error);
// While it lives, a save or export may replace the write-protected file `path` (the user agreed to).
class TVHOST_EXPORT ReplaceReadOnly {
 public:
  explicit ReplaceReadOnly(const std::string& path);
  ReplaceReadOnly(const ReplaceReadOnly&) = delete;
  ReplaceReadOnly& operator=(const ReplaceReadOnly&) = delete;
  ~ReplaceReadOnly();
};
// True for an existing regular file (after links) that is write-protected.
TVHOST_EXPORT bool IsReadOnlyFile(const std::string& path);
// For writers that need a file name (PDF, SVG): a fresh temporary name beside `path` ...
TVHOST_EXPORT std::string TemporaryPathFor(const std::string& path);
// ... and its commit: rename over `path`, or removal of the temporary when `ok` is false.
TVHOST_EXPORT bool CommitTemporary(const std::string& temporary, const std::string& path, bool ok,
                                   std::string& error);

}  // namespace tvhost::file

// Reading a file that must be an ordinary file: opened without blocking (a FIFO or a device under the
// expected name would otherwise hang the caller or feed it without end) and checked before a byte is read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace spr {

enum class RegularFileFault {
  None,
  Missing,     // no such file (or a link to nothing)
  NotRegular,  // a folder, FIFO, socket or device
  TooLarge,    // above the caller's limit
  Unreadable,  // open or read failed
};

struct RegularFileRead {
  std::optional<std::string> bytes;
  RegularFileFault fault = RegularFileFault::None;
};

// The whole file at `path` (a symbolic link is followed to its end) when it is a regular file of at most
// `maxSize` bytes.
RegularFileRead ReadRegularFile(const std::string& path, std::size_t maxSize);

// The fault in the library's words (Russian, untranslated): "файл не найден" ...; empty for None.
std::string RegularFileFaultText(RegularFileFault fault);

// True when `path` names a regular file (after links).
bool IsRegularFile(const std::string& path);

}  // namespace spr

// Russian texts of the system's file errors: the host shows no English text of the C library (strerror).
#pragma once

#include "document.h"

#include <string>

namespace tvhost::file {

// What was being done when the error came: the same code reads differently (ENOENT while reading is a
// missing file, while writing a missing folder).
enum class FileAction { Read, Write };

// The reason alone, e.g. "Файл не найден" for ENOENT while reading; unknown codes give their number.
TVHOST_EXPORT std::string FileErrorReason(int errnoValue, FileAction action);
// The message shown to the user: "Файл не найден: /tmp/x.tvd".
TVHOST_EXPORT std::string FileErrorText(int errnoValue, FileAction action, const std::string& path);

}  // namespace tvhost::file

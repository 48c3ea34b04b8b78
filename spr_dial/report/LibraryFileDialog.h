// The file dialog as the report commands ask for it: in the library folder, with the file pattern
// ("*.pdf") as both the initial name and the default extension.
#pragma once

#include "file_dialog_service.h"

#include <optional>
#include <string>

namespace spr::report {

// `filter` is translated before the dialog shows it. The chosen full file name, or nullopt when cancelled.
std::optional<std::string> ChooseLibraryFile(FileDialogKind kind, const std::string& pattern,
                                             const char* filter);

// Whether a chosen file may be written: a device, FIFO or folder under the name is refused with a message
// (`failure` and the name), a read-only file only after the engineer agreed to replace it (then
// `replaceReadOnly` is set).
bool MayReplace(const std::string& fileName, const char* failure, bool& replaceReadOnly);

}  // namespace spr::report

// Writing a file whole: into a temporary beside the target, flushed, then renamed over it, so that a full
// disk or a killed process leaves the old file or the new one, never half of one. The target is the end of
// its chain of symbolic links (the link stays a link); a target that is not a regular file (a device, FIFO,
// socket or folder) is refused before anything is written, and so is a read-only one unless the user agreed.
#pragma once

#include <string>
#include <string_view>

namespace spr {

enum class WriteFault {
  None,
  NotRegular,  // a device, FIFO, socket or folder under the name
  ReadOnly,    // the file is write-protected and replacing it was not agreed to
  LinkLoop,    // the chain of symbolic links does not end
  NoSpace,     // the disk (or the process's file size limit) is full
  Failed,      // any other failure of the system; `systemError` holds errno
};

struct WriteResult {
  WriteFault fault = WriteFault::None;
  int systemError = 0;
  explicit operator bool() const { return fault == WriteFault::None; }
};

// The file a path finally names, its symbolic links followed (a dangling link names the file it would
// create); false on a loop.
bool FinalTarget(const std::string& path, std::string& target);

// What replacing `path` would meet: None when it is missing or a writable regular file.
WriteFault TargetFault(const std::string& path, bool replaceReadOnly);

// Writes `bytes` to `path`. The temporary is `target` + ".<pid>-XXXXXX" (one a killed process left is
// removed by the next write of that name); an existing file keeps its permissions, a new one gets 0644.
WriteResult WriteWholeFile(const std::string& path, std::string_view bytes, bool replaceReadOnly = false);

// The reason of a failed write in the library's words (Russian, untranslated): "файл только для чтения" ...
std::string WriteFaultText(const WriteResult& result);

}  // namespace spr

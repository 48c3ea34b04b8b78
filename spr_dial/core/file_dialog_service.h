// The one way the library asks for a file name. The Qt implementation sits in front of QFileDialog; tests
// script the answers.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace spr {

enum class FileDialogKind { Open, Save };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::Open;
  std::string initialFolder;     // ends with '/'
  std::string fileName;          // initial file name, e.g. "*.dat_crs"
  std::string defaultExtension;  // e.g. "*.dat_crs"
  std::string filter;            // "Description (*.ext)|*.ext" as the library writes it
};

class FileDialogService {
 public:
  virtual ~FileDialogService() = default;
  // The chosen full file name, or nullopt when cancelled.
  virtual std::optional<std::string> choose(const FileDialogRequest& request) = 0;
};

FileDialogService& FileDialogs();
void SetFileDialogService(FileDialogService* service);  // not owned; nullptr: every dialog is cancelled

class ScriptedFileDialogService : public FileDialogService {
 public:
  std::optional<std::string> choose(const FileDialogRequest& request) override;
  std::vector<FileDialogRequest> requests;
  std::deque<std::optional<std::string>> answers;  // front first; empty queue cancels
};

}  // namespace spr

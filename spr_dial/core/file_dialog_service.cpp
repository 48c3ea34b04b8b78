// The file dialog seam: the service in use (every dialog cancelled until one is installed) and the scripted
// service for tests.
#include "file_dialog_service.h"

namespace spr {
namespace {

// Without a user interface nobody can choose a file.
class CancellingFileDialogService : public FileDialogService {
 public:
  std::optional<std::string> choose(const FileDialogRequest&) override { return std::nullopt; }
};

CancellingFileDialogService cancellingService;
FileDialogService* installed = nullptr;

}  // namespace

FileDialogService& FileDialogs() { return installed ? *installed : cancellingService; }

void SetFileDialogService(FileDialogService* service) { installed = service; }

std::optional<std::string> ScriptedFileDialogService::choose(const FileDialogRequest& request) {
  requests.push_back(request);
  if (answers.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace spr

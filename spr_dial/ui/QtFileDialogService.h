// File dialogs of the library as QFileDialog, owned by the host's main window.
#pragma once

#include "file_dialog_service.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace spr {

class QtFileDialogService : public FileDialogService {
 public:
  void setOwner(QWidget* owner) { owner_ = owner; }
  QWidget* owner() const { return owner_; }
  std::optional<std::string> choose(const FileDialogRequest& request) override;

 private:
  QPointer<QWidget> owner_;
};

// Where a dialog asked to start in `asked` starts: there, unless it is the library's folder (the
// installation's) or none, which gives the folder the user chose a file in last, else the home folder.
QString UserStartFolder(const std::string& asked);

// The library's filter "Description (*.ext)|*.ext|..." as Qt's "Description (*.ext);;...": Qt reads the
// patterns from the parentheses, so they are always written there from the pattern half of each pair.
QString QtNameFilter(const std::string& filter);

}  // namespace spr

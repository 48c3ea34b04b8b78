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

// The library's filter "Description (*.ext)|*.ext|..." as Qt's "Description (*.ext);;...": Qt reads the
// patterns from the parentheses, so they are always written there from the pattern half of each pair.
QString QtNameFilter(const std::string& filter);

}  // namespace spr

// Message boxes of the library as QMessageBox, owned by the host's main window.
#pragma once

#include "message_service.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace spr {

class QtMessageService : public MessageService {
 public:
  // The window that owns every box (the host's main window while a wizard runs); nullptr: none.
  void setOwner(QWidget* owner) { owner_ = owner; }
  QWidget* owner() const { return owner_; }
  MessageAnswer show(const MessageRequest& request) override;

 private:
  QPointer<QWidget> owner_;
};

// A library text for a Qt widget: each CR LF, LF CR, lone CR or lone LF becomes one "\n".
QString DisplayText(const std::string& text);

}  // namespace spr

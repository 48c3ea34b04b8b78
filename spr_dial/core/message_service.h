// The one way the library shows a message box. The Qt implementation sits in front of QMessageBox; tests
// install a recorder that answers Yes or No. Texts arrive translated and joined; the caption too.
#pragma once

#include <string>
#include <vector>

namespace spr {

enum class MessageIcon { Stop, Exclamation, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

struct MessageRequest {
  std::string caption;
  std::string text;
  MessageIcon icon = MessageIcon::Information;
  MessageButtons buttons = MessageButtons::Ok;
};

class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// The service in use; until one is installed, messages go to standard error and answer Ok / No.
MessageService& Messages();
// Installs a service (not owned); nullptr restores the standard-error default.
void SetMessageService(MessageService* service);

// Shows a box with the translated caption "TORVAL-SPRING" (plus `captionSuffix`, e.g. " 1").
MessageAnswer ShowMessage(const std::string& text, MessageIcon icon,
                          MessageButtons buttons = MessageButtons::Ok, const std::string& captionSuffix = {});

// A service that records every request and answers from a queue (Yes when the queue is empty).
class RecordingMessageService : public MessageService {
 public:
  MessageAnswer show(const MessageRequest& request) override;
  std::vector<MessageRequest> shown;
  std::vector<MessageAnswer> answers;  // consumed front to back for YesNo boxes
};

}  // namespace spr

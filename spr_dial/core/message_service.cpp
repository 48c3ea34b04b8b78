// The message box seam: the service in use, the standard-error default and the recorder for tests.
#include "message_service.h"

#include "translation.h"

#include <cstdio>

namespace spr {
namespace {

// Before the Qt service is installed (batch runs, early failures) a message still reaches somebody.
class StandardErrorMessageService : public MessageService {
 public:
  MessageAnswer show(const MessageRequest& request) override {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
  }
};

StandardErrorMessageService standardErrorService;
MessageService* installed = nullptr;

}  // namespace

MessageService& Messages() { return installed ? *installed : standardErrorService; }

void SetMessageService(MessageService* service) { installed = service; }

MessageAnswer ShowMessage(const std::string& text, MessageIcon icon, MessageButtons buttons,
                          const std::string& captionSuffix) {
  MessageRequest request;
  request.caption = Translate("TORVAL-SPRING") + captionSuffix;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  return Messages().show(request);
}

MessageAnswer RecordingMessageService::show(const MessageRequest& request) {
  shown.push_back(request);
  if (request.buttons != MessageButtons::YesNo) return MessageAnswer::Ok;
  if (answers.empty()) return MessageAnswer::Yes;
  const MessageAnswer answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

}  // namespace spr

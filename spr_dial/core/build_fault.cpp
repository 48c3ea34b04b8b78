#include "build_fault.h"

#include "message_service.h"
#include "translation.h"

#include <string>

namespace spr {

void ReportBuildFault(std::string_view operation) {
  const std::string text = Translate("Внимание!") + "\r\n" + Translate("Произошло исключение в момент") + "\r\n" +
                           Translate(operation) + "\r\n" + Translate("Обратитесь к разработчикам.");
  ShowMessage(text, MessageIcon::Exclamation);
}

}  // namespace spr

// The warning a drawing, sheet or model routine shows when its host calls threw: the build stops, the host
// keeps what it has, and the user is told which step failed.
#pragma once

#include <string_view>

namespace spr {

// "Внимание!", "Произошло исключение в момент", the operation, "Обратитесь к разработчикам." joined with CR LF,
// each translated, shown as a warning with the library's caption. `operation` is the untranslated text.
void ReportBuildFault(std::string_view operation);

}  // namespace spr

// Lays a calculation-sheet template out into pages: running header and footer on every page, the body
// flowing from page to page, tables split between rows with their header repeated.
#pragma once

#include "PreparedReport.h"
#include "ReportTemplate.h"

#include <functional>

namespace spr::report {

// `value` answers the template's variables (already requested); page values ([#page], [#pages], [#date])
// are supplied by the layout itself.
PreparedReport LayoutReport(const ReportTemplate& report, const std::function<QString(const QString&)>& value);

}  // namespace spr::report

// One read-only query with a bound parameter: the material identifier of the record never becomes SQL.
#include "catalogue_strength.h"

#include <sqlite3.h>

#include <cmath>
#include <memory>

namespace spr::engine {

std::vector<StrengthPoint> ReadCatalogueStrength(const std::string& catalogueFile, const std::string& materialId) {
  std::vector<StrengthPoint> points;
  if (materialId.empty()) return points;
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(catalogueFile.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  if (opened != SQLITE_OK) return points;
  sqlite3_stmt* rawStatement = nullptr;
  constexpr const char* kSql =
      "SELECT diameter, rm FROM strength_by_diameter WHERE material_id = ?1 ORDER BY diameter";
  if (sqlite3_prepare_v2(db.get(), kSql, -1, &rawStatement, nullptr) != SQLITE_OK) return points;
  const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(rawStatement, &sqlite3_finalize);
  sqlite3_bind_text(statement.get(), 1, materialId.data(), static_cast<int>(materialId.size()), SQLITE_TRANSIENT);
  int step = 0;
  while ((step = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const StrengthPoint p{sqlite3_column_double(statement.get(), 0), sqlite3_column_double(statement.get(), 1)};
    // A damaged row makes the whole table unusable: no strength rather than a wrong one.
    if (!std::isfinite(p.diameter) || !std::isfinite(p.rm) || p.diameter <= 0 || p.rm <= 0 ||
        (!points.empty() && p.diameter <= points.back().diameter))
      return {};
    points.push_back(p);
  }
  if (step != SQLITE_DONE) return {};
  return points;
}

}  // namespace spr::engine

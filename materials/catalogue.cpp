// Reading the catalogue file: opened read-only, format checked once, queries prepared once and re-run
// with bound parameters (no text of a caller ever becomes part of an SQL statement).
#include "catalogue.h"

#include "sqlite_statement.h"

#include <QString>

#include <filesystem>

namespace materials {

namespace {

// Class trees deeper than this are treated as damaged (a cycle in parent links would never end).
constexpr const char* kClassesSql = R"sql(
WITH RECURSIVE tree(id, parent_id, name, kind, depth, path) AS (
  SELECT id, parent_id, name, kind, 0, printf('%08d', sort_order) FROM material_class WHERE parent_id IS NULL
  UNION ALL
  SELECT c.id, c.parent_id, c.name, c.kind, t.depth + 1, t.path || '/' || printf('%08d', c.sort_order)
    FROM material_class c JOIN tree t ON c.parent_id = t.id WHERE t.depth < 32)
SELECT id, ifnull(parent_id, ''), name, kind FROM tree WHERE ?1 < 0 OR kind = ?1 ORDER BY path, name)sql";

constexpr const char* kMaterialsSql = R"sql(
WITH RECURSIVE sub(id, depth) AS (
  SELECT id, 0 FROM material_class WHERE id = ?1
  UNION SELECT c.id, sub.depth + 1 FROM material_class c JOIN sub ON c.parent_id = sub.id WHERE sub.depth < 32)
SELECT m.id, m.class_id, m.name, ifnull(m.designation, ''), ifnull(m.standard, ''), ifnull(m.description, '')
  FROM material m
 WHERE (?1 = '' OR m.class_id IN (SELECT id FROM sub))
   AND (?2 = '' OR instr(m.search_key, ?2) > 0)
 ORDER BY m.sort_order, m.name)sql";

constexpr const char* kMaterialSql = R"sql(
SELECT id, class_id, name, ifnull(designation, ''), ifnull(standard, ''), ifnull(description, '')
  FROM material WHERE id = ?1)sql";

constexpr const char* kClassChainSql = R"sql(
WITH RECURSIVE up(id, parent_id, name, kind, depth) AS (
  SELECT id, parent_id, name, kind, 0 FROM material_class WHERE id = ?1
  UNION ALL
  SELECT c.id, c.parent_id, c.name, c.kind, up.depth + 1
    FROM material_class c JOIN up ON c.id = up.parent_id WHERE up.depth < 32)
SELECT id, ifnull(parent_id, ''), name, kind FROM up ORDER BY depth DESC)sql";

constexpr const char* kPropertiesSql = R"sql(
SELECT p.id, p.name, v.value, ifnull(u.text, ''), ifnull(v.source, '')
  FROM property_value v
  JOIN property p ON p.id = v.property_id
  LEFT JOIN unit u ON u.id = v.unit_id
 WHERE v.material_id = ?1
 ORDER BY p.sort_order, p.id)sql";

MaterialRow ReadMaterial(const Statement& s) {
  return {s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5)};
}

MaterialClass ReadClass(const Statement& s) {
  return {s.Text(0), s.Text(1), s.Text(2), static_cast<int>(s.Int(3))};
}

}  // namespace

struct Catalogue::Statements {
  explicit Statements(sqlite3* db)
      : classes(db, kClassesSql),
        materials(db, kMaterialsSql),
        material(db, kMaterialSql),
        classChain(db, kClassChainSql),
        properties(db, kPropertiesSql) {}
  Statement classes, materials, material, classChain, properties;
};

Catalogue::Catalogue(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw CatalogueError("the materials catalogue " + file + " does not exist");
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    const std::string message = "the materials catalogue " + file + " cannot be opened: " + sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw CatalogueError(message);
  }
  try {
    // A file of another kind fails here ("file is not a database", a missing table, another format); the
    // reading of the whole file catches what its first pages hide (a damaged middle, a truncated end).
    Statement integrity(db_, "PRAGMA quick_check(1)");
    if (!integrity.Step() || integrity.Text(0) != "ok")
      throw CatalogueError("the materials catalogue " + file + " is damaged: " + integrity.Text(0));
    Statement info(db_, "SELECT value FROM catalogue_info WHERE key = ?1");
    info.Reset().Bind(1, "format");
    const bool formatOk = info.Step() && info.Text(0) == kCatalogueFormat;
    info.Reset().Bind(1, "version");
    const bool versionOk = info.Step() && info.Int(0) == kCatalogueVersion;
    if (!formatOk || !versionOk) throw CatalogueError("the file " + file + " is not a materials catalogue");
    statements_ = std::make_unique<Statements>(db_);
  } catch (...) {
    statements_.reset();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Catalogue::~Catalogue() {
  statements_.reset();  // statements go before the connection
  sqlite3_close(db_);
}

std::vector<MaterialClass> Catalogue::Classes(int kind) const {
  std::vector<MaterialClass> out;
  Statement& s = statements_->classes.Reset().Bind(1, static_cast<long long>(kind));
  while (s.Step()) out.push_back(ReadClass(s));
  return out;
}

std::vector<MaterialRow> Catalogue::Materials(const std::string& classId, const std::string& search) const {
  std::vector<MaterialRow> out;
  Statement& s = statements_->materials.Reset().Bind(1, classId).Bind(2, SearchKey(search));
  while (s.Step()) out.push_back(ReadMaterial(s));
  return out;
}

std::optional<MaterialRow> Catalogue::Material(const std::string& id) const {
  Statement& s = statements_->material.Reset().Bind(1, id);
  if (!s.Step()) return std::nullopt;
  return ReadMaterial(s);
}

std::vector<MaterialClass> Catalogue::ClassChain(const std::string& classId) const {
  std::vector<MaterialClass> out;
  Statement& s = statements_->classChain.Reset().Bind(1, classId);
  while (s.Step()) out.push_back(ReadClass(s));
  return out;
}

std::vector<PropertyRow> Catalogue::Properties(const std::string& materialId) const {
  std::vector<PropertyRow> out;
  Statement& s = statements_->properties.Reset().Bind(1, materialId);
  while (s.Step()) out.push_back({s.Text(0), s.Text(1), s.Text(2), s.Text(3), s.Text(4)});
  return out;
}

std::string Catalogue::SearchKey(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

}  // namespace materials

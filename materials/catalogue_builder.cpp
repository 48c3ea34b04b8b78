// Catalogue files from the SQL script: executed statement by statement, then the search column is filled
// with the lower-case texts a search compares against (SQLite's own lower() knows ASCII only).
#include "catalogue_builder.h"

#include "catalogue.h"
#include "sqlite_statement.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace materials {

namespace {

class Database {
 public:
  explicit Database(const std::string& file, int flags) {
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string message = std::string("cannot open ") + file + ": " + sqlite3_errmsg(db_);
      sqlite3_close(db_);
      throw CatalogueError(message);
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  sqlite3* get() const { return db_; }
  void Exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string message = error ? error : "unknown error";
      sqlite3_free(error);
      throw CatalogueError("catalogue script failed: " + message);
    }
  }

 private:
  sqlite3* db_ = nullptr;
};

void FillSearchKeys(Database& db) {
  struct Row {
    std::string id, text;
  };
  std::vector<Row> rows;
  {
    Statement select(db.get(),
                     "SELECT id, name || ' ' || ifnull(designation, '') || ' ' || ifnull(standard, '') FROM material");
    while (select.Step()) rows.push_back({select.Text(0), select.Text(1)});
  }
  db.Exec("BEGIN");
  {
    Statement update(db.get(), "UPDATE material SET search_key = ?1 WHERE id = ?2");
    for (const Row& row : rows) update.Reset().Bind(1, Catalogue::SearchKey(row.text)).Bind(2, row.id).Run();
  }
  db.Exec("COMMIT");
}

}  // namespace

void BuildCatalogue(const std::string& sqlScriptFile, const std::string& outFile) {
  std::ifstream in(sqlScriptFile, std::ios::binary);
  if (!in) throw CatalogueError("cannot read the catalogue script " + sqlScriptFile);
  std::stringstream script;
  script << in.rdbuf();

  const std::string temporary = outFile + ".building";
  std::filesystem::remove(temporary);
  try {
    Database db(temporary, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    db.Exec(script.str());
    FillSearchKeys(db);
    db.Exec("VACUUM");
  } catch (...) {
    std::filesystem::remove(temporary);
    throw;
  }
  std::filesystem::rename(temporary, outFile);
}

void AddGeneratedMaterials(const std::string& file, int count) {
  Database db(file, SQLITE_OPEN_READWRITE);
  struct Source {
    std::string id, classId, name, designation, standard;
  };
  std::vector<Source> sources;
  {
    Statement select(db.get(),
                     "SELECT id, class_id, name, ifnull(designation, ''), ifnull(standard, '') FROM material "
                     "ORDER BY sort_order");
    while (select.Step())
      sources.push_back({select.Text(0), select.Text(1), select.Text(2), select.Text(3), select.Text(4)});
  }
  if (sources.empty()) throw CatalogueError("the catalogue has no materials to copy");
  db.Exec("BEGIN");
  {
    Statement material(db.get(),
                       "INSERT INTO material (id, class_id, name, designation, standard, description, search_key, "
                       "sort_order) VALUES (?1, ?2, ?3, ?4, ?5, 'generated', ?6, ?7)");
    Statement values(db.get(),
                     "INSERT INTO property_value (material_id, property_id, value, unit_id, source) "
                     "SELECT ?1, property_id, value, unit_id, source FROM property_value WHERE material_id = ?2");
    for (int i = 0; i < count; ++i) {
      const Source& s = sources[static_cast<std::size_t>(i) % sources.size()];
      char id[40];
      std::snprintf(id, sizeof id, "VG%031d", i);
      const std::string name = s.name + " #" + std::to_string(i + 1);
      material.Reset()
          .Bind(1, id)
          .Bind(2, s.classId)
          .Bind(3, name)
          .Bind(4, s.designation)
          .Bind(5, s.standard)
          .Bind(6, Catalogue::SearchKey(name + " " + s.designation + " " + s.standard))
          .Bind(7, static_cast<long long>(1000 + i))
          .Run();
      values.Reset().Bind(1, id).Bind(2, s.id).Run();
    }
  }
  db.Exec("COMMIT");
}

}  // namespace materials

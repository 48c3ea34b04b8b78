// The materials catalogue file: an SQLite database of material classes, materials and their property values
// with units and sources, opened read-only. Every query is a prepared statement with bound parameters.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct sqlite3;

namespace materials {

// The catalogue file cannot be used: missing, unreadable, damaged or of another format.
class CatalogueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kCatalogueFile = "catalogue.db";  // beside the provider module
inline constexpr const char* kCatalogueFormat = "spring-materials-catalogue";
inline constexpr int kCatalogueVersion = 1;

struct MaterialClass {
  std::string id;
  std::string parentId;  // empty for a top class
  std::string name;
  int kind = 0;
};

struct MaterialRow {
  std::string id;
  std::string classId;
  std::string name;
  std::string designation;
  std::string standard;
  std::string description;
};

struct PropertyRow {
  std::string id;      // e.g. "V8EFB215CDFE4411CB0CE0B5018D5F718" (density)
  std::string name;    // caption shown in the selection dialog
  std::string value;   // decimal text with a point
  std::string unit;    // unit text as the catalogue keeps it, e.g. "г/куб.см"
  std::string source;  // where the value comes from
};

class Catalogue {
 public:
  // Opens the file read-only and checks its format; throws CatalogueError.
  explicit Catalogue(const std::string& file);
  ~Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Classes of one kind (all kinds for a negative one), parents before children, in catalogue order.
  std::vector<MaterialClass> Classes(int kind) const;
  // Materials of a class and its sub-classes (all materials for an empty class), whose name, designation
  // or standard contains `search` regardless of letter case (everything for an empty search).
  std::vector<MaterialRow> Materials(const std::string& classId, const std::string& search) const;
  std::optional<MaterialRow> Material(const std::string& id) const;
  // The class and its ancestors, outermost first; empty when the class does not exist.
  std::vector<MaterialClass> ClassChain(const std::string& classId) const;
  std::vector<PropertyRow> Properties(const std::string& materialId) const;

  // The lower-case form kept in the search column (Cyrillic letters included).
  static std::string SearchKey(const std::string& text);

 private:
  struct Statements;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Statements> statements_;
};

}  // namespace materials

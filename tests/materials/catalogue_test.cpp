// The shipped catalogue, the provider's operations and the component registry.
#include "catalogue.h"
#include "catalogue_builder.h"
#include "catalogue_provider.h"
#include "material_fixture.h"
#include "registry.h"

#include "TfrMaterial.h"
#include "text_functions.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

using materials::Catalogue;
using materials::CatalogueObject;

std::map<std::string, materials::PropertyRow> PropertiesOf(const Catalogue& c, const std::string& name) {
  std::map<std::string, materials::PropertyRow> out;
  for (const auto& m : c.Materials({}, {}))
    if (m.name == name)
      for (const auto& p : c.Properties(m.id)) out[p.id] = p;
  return out;
}

TEST(ShippedCatalogue, HoldsTheSpringMaterialsWithUnitsAndSources) {
  const Catalogue catalogue(materials_test::ShippedCatalogue());
  // Every material of the spring class page's lists, and the common European spring wires.
  const char* names[] = {"Проволока Б-1", "Проволока Б-2", "Проволока Б-2А-П", "51ХФА-Ш", "60С2А", "65С2ВА",
                         "70С3А", "51ХФА", "65Г", "60C2ХА", "60C2ХФА", "60С2", "EN 10270-1 SH",
                         "EN 10270-1 DH", "EN 10270-2 FDC", "EN 10270-3 1.4310"};
  for (const char* name : names) {
    const auto properties = PropertiesOf(catalogue, name);
    ASSERT_FALSE(properties.empty()) << name;
    for (const char* id : {spr::kPropDensity, spr::kPropElasticModulus, spr::kPropShearModulus,
                           spr::kPropAllowStress}) {
      ASSERT_TRUE(properties.count(id)) << name << " " << id;
      const auto& p = properties.at(id);
      EXPECT_FALSE(p.source.empty()) << name << " " << id;
      // Each value converts with the page's own units into a plausible steel figure.
      const double v = spr::ReadNumber(p.value);
      if (std::string(id) == spr::kPropDensity) {
        const auto rho = spr::DensityInKgPerM3(v, p.unit);
        ASSERT_TRUE(rho) << name << " " << p.unit;
        EXPECT_GT(*rho, 7600);
        EXPECT_LT(*rho, 8100);
      } else {
        const auto mpa = spr::StressInMPa(v, p.unit);
        ASSERT_TRUE(mpa) << name << " " << p.unit;
        EXPECT_GT(*mpa, 500) << name;
        EXPECT_LT(*mpa, 250000) << name;
      }
    }
  }
  // The catalogue keeps its values in the units of their sources, so every conversion is used.
  std::set<std::string> units;
  for (const auto& m : catalogue.Materials({}, {}))
    for (const auto& p : catalogue.Properties(m.id)) units.insert(p.unit);
  for (const char* unit : {"кг/куб.м", "кг/куб.дм", "г/куб.см", "Па", "МПа"}) EXPECT_TRUE(units.count(unit)) << unit;
}

// Every steel the catalogue offers is rated by rows of its own, each naming its source: ascending diameters,
// positive values; a steel without rows (one diameter's value would rate every wire) is not offered.
TEST(ShippedCatalogue, EverySteelHasSourcedStrengthRowsByDiameter) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(materials_test::ShippedCatalogue().c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> db(raw, &sqlite3_close);
  const auto rows = [&](const char* sql) {
    std::vector<std::vector<std::string>> out;
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr), SQLITE_OK) << sql;
    while (statement && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i)
        row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
      out.push_back(row);
    }
    sqlite3_finalize(statement);
    return out;
  };
  const auto steels = rows(
      "SELECT m.name, count(s.diameter), min(s.rm), ifnull(min(length(s.source)), 0) FROM material m "
      "JOIN material_class c ON c.id = m.class_id LEFT JOIN strength_by_diameter s ON s.material_id = m.id "
      "WHERE c.kind = 1 GROUP BY m.id");
  EXPECT_GE(steels.size(), 18u);
  for (const auto& steel : steels) {
    EXPECT_GE(std::stoi(steel[1]), 2) << steel[0] << ": a range needs two rows at least";
    EXPECT_GT(spr::ReadNumber(steel[2]), 500) << steel[0];
    EXPECT_GT(std::stoi(steel[3]), 10) << steel[0] << ": every row names its source";
  }
  for (const char* gone : {"EN 10270-1 SL", "EN 10270-2 VDC", "EN 10270-3 1.4401", "EN 10270-3 1.4568"})
    EXPECT_TRUE(rows(("SELECT id FROM material WHERE name = '" + std::string(gone) + "'").c_str()).empty()) << gone;
}

TEST(ShippedCatalogue, SearchIgnoresLetterCaseAndStaysAParameter) {
  const Catalogue catalogue(materials_test::ShippedCatalogue());
  const auto found = catalogue.Materials({}, "60с2а");  // lower-case Cyrillic finds 60С2А
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "60С2А");
  EXPECT_EQ(catalogue.Materials({}, "10270-1").size(), 4u);  // SM, SH, DM, DH
  const std::size_t all = catalogue.Materials({}, {}).size();
  EXPECT_TRUE(catalogue.Materials({}, "' OR 1=1 --").empty());
  EXPECT_TRUE(catalogue.Materials("x' OR '1'='1", {}).empty());
  EXPECT_EQ(catalogue.Materials({}, {}).size(), all);
}

TEST(ShippedCatalogue, ClassesNestAndAClassListsItsSubclassesMaterials) {
  const Catalogue catalogue(materials_test::ShippedCatalogue());
  const auto classes = catalogue.Classes(-1);
  ASSERT_FALSE(classes.empty());
  std::string steels;
  for (const auto& c : classes)
    if (c.name == "Стали") steels = c.id;
  ASSERT_FALSE(steels.empty());
  std::size_t steelCount = 0;
  for (const auto& m : catalogue.Materials({}, {}))
    if (catalogue.ClassChain(m.classId).front().id == steels) ++steelCount;
  EXPECT_EQ(catalogue.Materials(steels, {}).size(), steelCount);
  EXPECT_LT(catalogue.Classes(2).size(), classes.size());
}

TEST(CatalogueFile, MissingOrDamagedFilesAreRefused) {
  QTemporaryDir dir;
  EXPECT_THROW(Catalogue(dir.filePath("none.db").toStdString()), materials::CatalogueError);
  const std::string garbage = dir.filePath("garbage.db").toStdString();
  std::ofstream(garbage) << "this is not a database, just text long enough to be read as a header";
  EXPECT_THROW(Catalogue{garbage}, materials::CatalogueError);
  // A valid SQLite file of another kind.
  const std::string otherDb = dir.filePath("other.db").toStdString();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(otherDb.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE catalogue_info (key TEXT, value TEXT); INSERT INTO catalogue_info VALUES "
                   "('format', 'something else'), ('version', '1');", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_THROW(Catalogue{otherDb}, materials::CatalogueError);
  // A catalogue cut short.
  const std::string cut = dir.filePath("cut.db").toStdString();
  std::filesystem::copy_file(materials_test::ShippedCatalogue(), cut);
  std::filesystem::resize_file(cut, 1024);
  EXPECT_THROW(Catalogue{cut}, materials::CatalogueError);
  // A failed build leaves no file behind.
  const std::string bad = dir.filePath("bad.sql").toStdString();
  std::ofstream(bad) << "CREATE TABLE;";
  EXPECT_THROW(materials::BuildCatalogue(bad, dir.filePath("bad.db").toStdString()), materials::CatalogueError);
  EXPECT_FALSE(std::filesystem::exists(dir.filePath("bad.db").toStdString()));
}

// Seven ways a catalogue file can be broken: each is refused when it is opened, and the reason names the
// file (the page shows it to the engineer).
TEST(CatalogueFile, EveryDamageIsRefusedWithTheFileAndTheReason) {
  QTemporaryDir dir;
  const std::string shipped = materials_test::ShippedCatalogue();
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(shipped));
  std::string bytes(size, '\0');
  std::ifstream(shipped, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(size));
  std::mt19937 random(14);
  std::string noise(size, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  std::string middle = bytes;
  for (std::size_t i = size / 3; i < 2 * size / 3; ++i) middle[i] = noise[i];
  struct Case {
    const char* what;
    std::string content;  // a missing file when `missing`
    bool missing = false;
  };
  const Case cases[] = {
      {"missing", {}, true},
      {"empty", {}},
      {"truncated", bytes.substr(0, size / 2)},
      {"header only", bytes.substr(0, 100)},
      {"random bytes", noise},
      {"damaged middle", middle},
  };
  for (const Case& c : cases) {
    const std::string file = dir.filePath(QString::fromUtf8(c.what) + ".db").toStdString();
    if (!c.missing) std::ofstream(file, std::ios::binary) << c.content;
    try {
      Catalogue catalogue(file);
      ADD_FAILURE() << c.what << " opened";
    } catch (const materials::CatalogueError& e) {
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // The seventh: a sound SQLite file of another schema.
  const std::string other = dir.filePath("other schema.db").toStdString();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE parts (id INTEGER);", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  try {
    Catalogue catalogue(other);
    ADD_FAILURE() << "another schema opened";
  } catch (const materials::CatalogueError& e) {
    EXPECT_NE(std::string(e.what()).find(other), std::string::npos) << e.what();
  }
}

// --- the provider ---

class Provider : public ::testing::Test {
 protected:
  Provider()
      : provider(new materials::CatalogueProvider(
            std::make_shared<const Catalogue>(materials_test::ShippedCatalogue()))) {}
  materials::MaterialRow Find(const std::string& name) const {
    for (const auto& m : provider->catalogue().Materials({}, {}))
      if (m.name == name) return m;
    ADD_FAILURE() << name;
    return {};
  }
  std::unique_ptr<materials::CatalogueProvider, materials::ProviderRelease> provider;
};

TEST_F(Provider, SelectionIsSplitIntoClassAndObject) {
  const auto m = Find("65Г");
  provider->SetDialogRunner([&](const Catalogue&, int, QWidget*, std::string& c, std::string& o) {
    c = m.classId;
    o = m.id;
    return true;
  });
  std::string selection, classId, objectId;
  std::int16_t accepted = 0;
  ASSERT_EQ(provider->SelectDialog(-1, nullptr, selection, accepted), materials::Ok);
  EXPECT_EQ(accepted, -1);
  ASSERT_EQ(provider->SplitSelection(selection, classId, objectId), materials::Ok);
  EXPECT_EQ(classId, m.classId);
  EXPECT_EQ(objectId, m.id);
  for (const char* bad : {"", "nobar", "|V1", "V1|", "V1|V2|V3", "V1|V'2"})
    EXPECT_EQ(provider->SplitSelection(bad, classId, objectId), materials::InvalidArgument) << bad;

  provider->SetDialogRunner([](const Catalogue&, int, QWidget*, std::string&, std::string&) { return false; });
  ASSERT_EQ(provider->SelectDialog(-1, nullptr, selection, accepted), materials::Ok);
  EXPECT_EQ(accepted, 0);
  EXPECT_TRUE(selection.empty());
}

TEST_F(Provider, DescriptionNamesTheObjectInsideItsClasses) {
  const auto m = Find("EN 10270-2 FDC");
  materials::Request request{"properties",
                             {{"Action", "get"}, {"ClassID", m.classId}, {"ObjectID", m.id}, {"Properties", ""}}};
  std::vector<CatalogueObject> answer;
  ASSERT_EQ(provider->ExecuteRequest(request, answer), materials::Ok) << provider->ErrorText();
  ASSERT_EQ(answer.size(), 1u);
  EXPECT_EQ(answer[0].displayName, "Стали");
  const CatalogueObject* object = &answer[0];
  while (!object->subObjects.empty()) object = &object->subObjects[0];
  EXPECT_EQ(object->displayName, "EN 10270-2 FDC");
  EXPECT_EQ(object->id, m.id);
  ASSERT_NE(object->attribute("Стандарт"), nullptr);
  EXPECT_EQ(*object->attribute("Стандарт"), "EN 10270-2:2011");
  ASSERT_NE(object->collection("Properties"), nullptr);

  request.parts[0].value = "set";
  EXPECT_EQ(provider->ExecuteRequest(request, answer), materials::InvalidArgument);
  request.parts[0].value = "get";
  request.parts[1].value = Find("65Г").classId == m.classId ? "VNONE" : Find("65Г").classId;
  EXPECT_EQ(provider->ExecuteRequest(request, answer), materials::NotFound);  // object of another class
  request.parts[1].value = m.classId;
  request.parts[2].value = "VDOESNOTEXIST";
  EXPECT_EQ(provider->ExecuteRequest(request, answer), materials::NotFound);
  EXPECT_FALSE(provider->ErrorText().empty());
}

TEST_F(Provider, ObjectReadGivesPropertiesWithUnitsByOption) {
  const auto m = Find("Проволока Б-1");
  std::vector<CatalogueObject> answer;
  ASSERT_EQ(provider->GetObject(m.classId, m.id, 7, answer), materials::Ok);
  ASSERT_EQ(answer.size(), 1u);
  const auto* properties = answer[0].collection("Properties");
  ASSERT_NE(properties, nullptr);
  std::map<std::string, std::pair<std::string, std::string>> byId;
  for (const auto& p : properties->items) byId[*p.attribute("PropName")] = {*p.attribute("Value"), *p.attribute("Unit")};
  EXPECT_EQ(byId[spr::kPropDensity], (std::pair<std::string, std::string>{"7.85", "г/куб.см"}));
  EXPECT_EQ(byId[spr::kPropElasticModulus].second, "Па");

  ASSERT_EQ(provider->GetObject(m.classId, m.id, materials::ReadProperties, answer), materials::Ok);
  EXPECT_TRUE(answer[0].attributes.empty());
  EXPECT_EQ(answer[0].collection("Properties")->items[0].attribute("Unit"), nullptr);
  ASSERT_EQ(provider->GetObject(m.classId, m.id, materials::ReadAttributes, answer), materials::Ok);
  EXPECT_EQ(answer[0].collection("Properties"), nullptr);
  EXPECT_EQ(provider->GetObject(m.classId, "bad id", 7, answer), materials::InvalidArgument);
  // By the identity alone, as a spring keeps it; a wrong class still finds nothing.
  ASSERT_EQ(provider->GetObject("", m.id, materials::ReadAttributes, answer), materials::Ok);
  EXPECT_EQ(*answer[0].attribute("Обозначение"), m.designation);
  EXPECT_EQ(provider->GetObject("VNOCLASS", m.id, 7, answer), materials::NotFound);
  EXPECT_EQ(provider->GetObject("", "VNOSUCHMATERIAL", 7, answer), materials::NotFound);
}

// --- the registry ---

class Registry : public ::testing::Test {
 protected:
  void Write(const std::string& text) {
    std::filesystem::create_directories(root() + "Materials");
    std::ofstream(root() + "Materials/materials.reg") << text;
  }
  std::string root() const { return dir.path().toStdString() + "/"; }
  QTemporaryDir dir;
};

TEST_F(Registry, CreatesTheInstalledProviderByItsIdentifier) {
  std::string error;
  auto provider = materials::CreateProviderFromRegistry(SPRING_LIBRARY_FOLDER, materials::kProviderProgId, &error);
  ASSERT_TRUE(provider) << error;
  std::vector<CatalogueObject> answer;
  std::string classId, objectId;
  EXPECT_EQ(provider->SplitSelection("VA|VB", classId, objectId), materials::Ok);
  EXPECT_EQ(provider->GetObject("VA", "VB", 7, answer), materials::NotFound);
  EXPECT_FALSE(materials::CreateProviderFromRegistry(SPRING_LIBRARY_FOLDER, "Materials.Other", &error));
  EXPECT_NE(error.find("not registered"), std::string::npos);
}

TEST_F(Registry, LoadsOnlyPlainFilesOfTheInstallationFolder) {
  const std::string installed = std::string(SPRING_LIBRARY_FOLDER) + "Materials/BOSimpleProvider.so";
  std::filesystem::create_directories(root() + "Materials");
  std::filesystem::create_symlink(installed, root() + "Materials/outside.so");
  const std::pair<const char*, const char*> cases[] = {
      {"Materials.BOSimpleProvider = ../Materials/BOSimpleProvider.so", "not a file"},
      {"Materials.BOSimpleProvider = /usr/lib/x86_64-linux-gnu/libc.so.6", "not a file"},
      {"Materials.BOSimpleProvider = outside.so", "outside"},  // a link leading out of the folder
      {"Materials.BOSimpleProvider = missing.so", "missing"},
      {"# nothing registered", "not registered"},
  };
  for (const auto& [text, reason] : cases) {
    Write(text);
    std::string error;
    EXPECT_FALSE(materials::CreateProviderFromRegistry(root(), materials::kProviderProgId, &error)) << text;
    EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
  }
}

// The per-user mirror of a read-only installation links the installed files: its module's real path lies in
// the installation its registry belongs to, and is loaded; a module linked from elsewhere still is not.
TEST_F(Registry, AMirrorOfTheInstallationLoadsTheInstalledModule) {
  namespace fs = std::filesystem;
  const std::string installed = std::string(SPRING_LIBRARY_FOLDER) + "Materials/";
  fs::create_directories(root() + "Materials");
  for (const char* name : {"materials.reg", "BOSimpleProvider.so", "catalogue.db"})
    fs::create_symlink(installed + name, root() + "Materials/" + name);
  std::string error;
  EXPECT_TRUE(materials::CreateProviderFromRegistry(root(), materials::kProviderProgId, &error)) << error;

  // A registry of the mirror's own cannot vouch for a module of the installation.
  fs::remove(root() + "Materials/materials.reg");
  Write("Materials.BOSimpleProvider = BOSimpleProvider.so");
  EXPECT_FALSE(materials::CreateProviderFromRegistry(root(), materials::kProviderProgId, &error));
  EXPECT_NE(error.find("outside"), std::string::npos) << error;
}

TEST_F(Registry, ReadsQuotedEntriesAndSkipsComments) {
  Write("; comment\n# comment\n\n\"Materials.BOSimpleProvider\" = \"BOSimpleProvider.so\"\r\nbroken line\n");
  const auto entries = materials::ReadRegistry(root() + "Materials/materials.reg");
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].progId, "Materials.BOSimpleProvider");
  EXPECT_EQ(entries[0].module, "BOSimpleProvider.so");
}

TEST(ProviderModule, MissingCatalogueMeansNoProvider) {
  // An installation whose catalogue file is gone: the module loads, the component cannot be created.
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  std::filesystem::create_directories(root + "Materials");
  std::filesystem::copy_file(std::string(SPRING_LIBRARY_FOLDER) + "Materials/BOSimpleProvider.so",
                             root + "Materials/BOSimpleProvider.so");
  std::ofstream(root + "Materials/materials.reg") << "Materials.BOSimpleProvider = BOSimpleProvider.so\n";
  std::string error;
  EXPECT_FALSE(materials::CreateProviderFromRegistry(root, materials::kProviderProgId, &error));
  EXPECT_NE(error.find("status 4"), std::string::npos) << error;
  // The module tells why: the file it looked for.
  EXPECT_NE(error.find(root + "Materials/catalogue.db"), std::string::npos) << error;
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

}  // namespace

// The provider's operations: every one catches what the catalogue throws and answers with a status, so no
// exception leaves the component; ErrorText keeps the reason of the last failure.
#include "catalogue_provider.h"

#include "material_selection_dialog.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <optional>

namespace materials {

namespace {

bool IsIdentifier(const std::string& id) {
  return !id.empty() && id.size() <= 64 &&
         std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) || c == '_' || c == '-'; });
}

CatalogueObject MaterialObject(const MaterialRow& m, bool withAttributes) {
  CatalogueObject object;
  object.displayName = m.name;
  object.id = m.id;
  if (withAttributes) {
    object.attributes = {{"Обозначение", m.designation}, {"Стандарт", m.standard}, {"Описание", m.description},
                         {"ClassID", m.classId}};
  }
  return object;
}

ObjectCollection PropertiesCollection(const std::vector<PropertyRow>& rows, bool withUnits,
                                      const std::string& only) {
  ObjectCollection properties{"Properties", {}};
  for (const PropertyRow& p : rows) {
    if (!only.empty() && only != p.id) continue;
    CatalogueObject item;
    item.displayName = p.name;
    item.id = p.id;
    item.attributes = {{"PropName", p.id}, {"Value", p.value}};
    if (withUnits) {
      item.attributes.push_back({"Unit", p.unit});
      item.attributes.push_back({"Source", p.source});
    }
    properties.items.push_back(std::move(item));
  }
  return properties;
}

}  // namespace

std::string JoinSelection(const std::string& classId, const std::string& objectId) {
  return classId + "|" + objectId;
}

CatalogueProvider::CatalogueProvider(std::shared_ptr<const Catalogue> catalogue)
    : catalogue_(std::move(catalogue)), dialogRunner_(RunSelectionDialog) {}

std::int32_t CatalogueProvider::Fail(std::int32_t status, std::string text) {
  error_ = std::move(text);
  return status;
}

std::int32_t CatalogueProvider::SelectDialog(std::int32_t kind, void* ownerWindow, std::string& selection,
                                             std::int16_t& accepted) noexcept {
  accepted = 0;
  selection.clear();
  try {
    std::string classId, objectId;
    if (dialogRunner_(*catalogue_, kind, static_cast<QWidget*>(ownerWindow), classId, objectId)) {
      selection = JoinSelection(classId, objectId);
      accepted = -1;
    }
    return Ok;
  } catch (const std::exception& e) {
    return Fail(CatalogueUnavailable, e.what());
  }
}

std::int32_t CatalogueProvider::SplitSelection(const std::string& selection, std::string& classId,
                                               std::string& objectId) noexcept {
  const auto bar = selection.find('|');
  if (bar == std::string::npos) return Fail(InvalidArgument, "the selection names no class and object");
  classId = selection.substr(0, bar);
  objectId = selection.substr(bar + 1);
  if (!IsIdentifier(classId) || !IsIdentifier(objectId))
    return Fail(InvalidArgument, "the selection is not a class and an object identifier");
  return Ok;
}

std::optional<MaterialRow> CatalogueProvider::FindMaterial(const std::string& classId, const std::string& objectId,
                                                           std::int32_t& status) {
  // An empty class asks for the object wherever it stands: a spring keeps only its material's identity.
  if ((!classId.empty() && !IsIdentifier(classId)) || !IsIdentifier(objectId)) {
    status = Fail(InvalidArgument, "malformed class or object identifier");
    return std::nullopt;
  }
  auto material = catalogue_->Material(objectId);
  if (!material || (!classId.empty() && material->classId != classId)) {
    status = Fail(NotFound, "the catalogue has no object " + objectId + " in class " + classId);
    return std::nullopt;
  }
  status = Ok;
  return material;
}

std::int32_t CatalogueProvider::ExecuteRequest(const Request& request, std::vector<CatalogueObject>& answer) noexcept {
  answer.clear();
  try {
    const std::string* action = request.part("Action");
    const std::string* classId = request.part("ClassID");
    const std::string* objectId = request.part("ObjectID");
    if (request.name != "properties" || !action || *action != "get" || !classId || !objectId)
      return Fail(InvalidArgument, "unknown request; expected properties with Action=get, ClassID and ObjectID");
    std::int32_t status = Ok;
    const auto material = FindMaterial(*classId, *objectId, status);
    if (!material) return status;

    CatalogueObject object = MaterialObject(*material, true);
    if (const std::string* wanted = request.part("Properties"))
      object.collections.push_back(PropertiesCollection(catalogue_->Properties(material->id), true, *wanted));

    // The object inside its classes, outermost first: a walk over the answer meets every class name.
    const std::vector<MaterialClass> chain = catalogue_->ClassChain(material->classId);
    if (chain.empty()) return Fail(NotFound, "the class " + material->classId + " is not in the catalogue");
    CatalogueObject inner = std::move(object);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      CatalogueObject cls;
      cls.displayName = it->name;
      cls.id = it->id;
      cls.attributes = {{"Тип", "Класс"}};
      cls.subObjects.push_back(std::move(inner));
      inner = std::move(cls);
    }
    answer.push_back(std::move(inner));
    return Ok;
  } catch (const std::exception& e) {
    return Fail(CatalogueUnavailable, e.what());
  }
}

std::int32_t CatalogueProvider::GetObject(const std::string& classId, const std::string& objectId,
                                          std::int32_t options, std::vector<CatalogueObject>& answer) noexcept {
  answer.clear();
  try {
    std::int32_t status = Ok;
    const auto material = FindMaterial(classId, objectId, status);
    if (!material) return status;
    CatalogueObject object = MaterialObject(*material, (options & ReadAttributes) != 0);
    if (options & ReadProperties)
      object.collections.push_back(
          PropertiesCollection(catalogue_->Properties(material->id), (options & ReadUnits) != 0, {}));
    answer.push_back(std::move(object));
    return Ok;
  } catch (const std::exception& e) {
    return Fail(CatalogueUnavailable, e.what());
  }
}

bool RunSelectionDialog(const Catalogue& catalogue, int kind, QWidget* owner, std::string& classId,
                        std::string& objectId) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
    throw CatalogueError("the selection dialog needs a running user interface");
  MaterialSelectionDialog dialog(catalogue, kind, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  classId = dialog.SelectedClassId();
  objectId = dialog.SelectedObjectId();
  return !objectId.empty();
}

}  // namespace materials

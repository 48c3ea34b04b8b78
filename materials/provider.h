// The materials catalogue provider as its users see it: a component created by its programmatic identifier,
// used through one interface, answering with objects that carry names, identifiers, attributes and collections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace materials {

inline constexpr const char* kProviderProgId = "Materials.BOSimpleProvider";
inline constexpr const char* kProviderIid = "{B57C3F55-8C78-437F-AEFD-911FC1A3617A}";
// Name of the C factory every provider module exports (signature `FactoryFunction`).
inline constexpr const char* kFactorySymbol = "MaterialsCreateInstance";
// Optional second export of a module: `const char* MaterialsLastError()`, why its factory last failed.
inline constexpr const char* kLastErrorSymbol = "MaterialsLastError";

// Results of the provider's operations; anything but Ok is a failure the caller turns into an error.
enum Status : std::int32_t {
  Ok = 0,
  Failed = 1,              // an unexpected failure inside the provider (ErrorText tells)
  InvalidArgument = 2,     // a malformed selection, request or identifier
  NotFound = 3,            // the class or object does not exist in the catalogue
  CatalogueUnavailable = 4,  // the catalogue file is missing, unreadable or not a catalogue
  NoInterface = 5,         // the factory was asked for an interface it does not have
};

// Options of the object read (GetObject); 7 asks for everything.
enum ObjectReadOption : std::int32_t {
  ReadAttributes = 1,   // the object's own attributes
  ReadProperties = 2,   // the collection "Properties"
  ReadUnits = 4,        // unit texts and sources of the properties
};

struct Attribute {
  std::string name;
  std::string value;
};

struct ObjectCollection;

// One object of an answer. A property inside the collection "Properties" is an object whose attributes are
// "PropName" (its identifier), "Value" (text with a decimal point), "Unit" (unit text) and "Source".
struct CatalogueObject {
  std::string displayName;
  std::string id;
  std::vector<Attribute> attributes;
  std::vector<CatalogueObject> subObjects;
  std::vector<ObjectCollection> collections;

  // The value of the first attribute of that name; nullptr when there is none.
  const std::string* attribute(std::string_view name) const;
  const ObjectCollection* collection(std::string_view name) const;
};

struct ObjectCollection {
  std::string name;
  std::vector<CatalogueObject> items;
};

// A description request: its name and its named parts, e.g. "properties" with Action=get, ClassID, ObjectID
// and Properties (an empty value asks for all of them).
struct Request {
  std::string name;
  std::vector<Attribute> parts;
  const std::string* part(std::string_view partName) const;
};

// The provider interface {B57C3F55-8C78-437F-AEFD-911FC1A3617A}. No exception leaves an operation: each
// returns a Status, and ErrorText describes the last failure. The object is destroyed with Release.
class IBOSimpleProvider {
 public:
  // Lets the user choose a material. `kind` -1 offers every class; `ownerWindow` is the QWidget* the
  // dialog is modal to (may be null). `accepted` is -1 (true) when a material was chosen, 0 otherwise.
  virtual std::int32_t SelectDialog(std::int32_t kind, void* ownerWindow, std::string& selection,
                                    std::int16_t& accepted) noexcept = 0;
  // Splits a selection returned by SelectDialog into the class and the object identifier.
  virtual std::int32_t SplitSelection(const std::string& selection, std::string& classId,
                                      std::string& objectId) noexcept = 0;
  // Runs a description request; the answer is the object within its classes, outermost class first, the
  // object itself the innermost sub-object.
  virtual std::int32_t ExecuteRequest(const Request& request, std::vector<CatalogueObject>& answer) noexcept = 0;
  // Reads one object with the parts `options` asks for (ObjectReadOption bits); an empty `classId` finds
  // the object in whichever class holds it.
  virtual std::int32_t GetObject(const std::string& classId, const std::string& objectId, std::int32_t options,
                                 std::vector<CatalogueObject>& answer) noexcept = 0;
  virtual std::string ErrorText() const = 0;
  virtual void Release() noexcept = 0;

 protected:
  virtual ~IBOSimpleProvider() = default;
};

// The C factory of a provider module: creates the component `progId` with interface `iid` into `*object`.
extern "C" {
using FactoryFunction = std::int32_t (*)(const char* progId, const char* iid, void** object);
}

}  // namespace materials

// Look-ups in provider answers and requests.
#include "provider.h"

namespace materials {

const std::string* CatalogueObject::attribute(std::string_view name) const {
  for (const Attribute& a : attributes)
    if (a.name == name) return &a.value;
  return nullptr;
}

const ObjectCollection* CatalogueObject::collection(std::string_view name) const {
  for (const ObjectCollection& c : collections)
    if (c.name == name) return &c;
  return nullptr;
}

const std::string* Request::part(std::string_view partName) const {
  for (const Attribute& a : parts)
    if (a.name == partName) return &a.value;
  return nullptr;
}

}  // namespace materials

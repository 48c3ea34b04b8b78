// The provider module's C factory: the component "Materials.BOSimpleProvider" over the catalogue file that
// lies beside this module.
#include "catalogue.h"
#include "catalogue_provider.h"
#include "provider.h"

#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <string>

namespace {

std::string ModuleFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// Why the last creation failed, for MaterialsLastError.
thread_local std::string lastError;

}  // namespace

// The reason the last MaterialsCreateInstance of this thread failed (the catalogue file and what is wrong
// with it); empty after a success.
extern "C" __attribute__((visibility("default"))) const char* MaterialsLastError() { return lastError.c_str(); }

extern "C" __attribute__((visibility("default"))) std::int32_t MaterialsCreateInstance(const char* progId,
                                                                                    const char* iid,
                                                                                    void** object) {
  using namespace materials;
  lastError.clear();
  if (!object) return InvalidArgument;
  *object = nullptr;
  if (!progId || std::strcmp(progId, kProviderProgId) != 0) return NotFound;
  if (!iid || strcasecmp(iid, kProviderIid) != 0) return NoInterface;
  try {
    auto catalogue = std::make_shared<const Catalogue>(ModuleFolder() + kCatalogueFile);
    *object = static_cast<IBOSimpleProvider*>(new CatalogueProvider(std::move(catalogue)));
    return Ok;
  } catch (const std::exception& e) {
    lastError = e.what();
    return CatalogueUnavailable;
  } catch (...) {
    lastError = "the materials catalogue cannot be read";
    return CatalogueUnavailable;
  }
}

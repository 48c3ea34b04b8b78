// The folder of a loaded module, found with dladdr on an address inside it.
#include "module_path.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace spr {

std::string ModuleFolderOf(const void* address) {
  Dl_info info{};
  if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0') return {};
  // dli_fname is the name the module was loaded under, which may be relative to the start folder.
  std::string name = info.dli_fname;
  if (name.front() != '/') {
    std::unique_ptr<char, decltype(&std::free)> full(realpath(name.c_str(), nullptr), &std::free);
    if (!full) return {};
    name = full.get();
  }
  const std::size_t slash = name.rfind('/');
  return name.substr(0, slash + 1);
}

}  // namespace spr

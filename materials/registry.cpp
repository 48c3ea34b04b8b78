// The component registry: a small text file instead of a system-wide registry, and dlopen by absolute
// path, never a library search, so only modules of the installation folder can be loaded.
#include "registry.h"

#include <dlfcn.h>
#include <charconv>
#include <limits.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <mutex>

namespace materials {

namespace {

std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

std::string Unquote(std::string s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The installation a registry file really belongs to: <root>/Materials/materials.reg. A per-user mirror of a
// read-only installation links the installed registry and modules; their real paths then lie there.
std::string RegistryRoot(const std::string& folder) {
  const std::string registry = RealPath(folder + kRegistryFile);
  const std::string suffix = std::string("/") + kRegistryFolder + kRegistryFile;
  if (registry.size() <= suffix.size() || registry.compare(registry.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  return registry.substr(0, registry.size() - suffix.size());
}

bool Inside(const std::string& path, const std::string& root) {
  return !path.empty() && !root.empty() && path.compare(0, root.size() + 1, root + "/") == 0;
}

ProviderFactory& InstalledFactory() {
  static ProviderFactory factory;
  return factory;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::vector<RegistryEntry> ReadRegistry(const std::string& registryFile) {
  std::vector<RegistryEntry> entries;
  std::ifstream in(registryFile);
  std::string line;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    entries.push_back({Unquote(Trim(line.substr(0, eq))), Unquote(Trim(line.substr(eq + 1)))});
  }
  return entries;
}

std::string RegisteredModulePath(const std::string& installFolder, const std::string& progId, std::string* error) {
  const std::string folder = installFolder + kRegistryFolder;
  for (const RegistryEntry& entry : ReadRegistry(folder + kRegistryFile)) {
    if (entry.progId != progId) continue;
    if (!IsPlainFileName(entry.module)) {
      SetError(error, "the registry names " + entry.module + ", which is not a file of " + folder);
      return {};
    }
    // A link inside the folder must not lead out of the installation either.
    const std::string module = RealPath(folder + entry.module);
    if (!Inside(module, RealPath(installFolder)) && !Inside(module, RegistryRoot(folder))) {
      SetError(error, "the module " + entry.module + " is missing or lies outside " + installFolder);
      return {};
    }
    return module;
  }
  SetError(error, progId + " is not registered in " + folder + kRegistryFile);
  return {};
}

ProviderPtr CreateProviderFromRegistry(const std::string& installFolder, const std::string& progId,
                                       std::string* error) {
  const std::string path = RegisteredModulePath(installFolder, progId, error);
  if (path.empty()) return nullptr;

  static std::mutex mutex;
  static std::map<std::string, void*> loaded;
  void* handle = nullptr;
  {
    const std::lock_guard lock(mutex);
    auto& slot = loaded[path];
    if (!slot) slot = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    handle = slot;
  }
  if (!handle) {
    const char* reason = dlerror();
    SetError(error, "cannot load " + path + ": " + (reason ? reason : "unknown reason"));
    return nullptr;
  }
  auto factory = reinterpret_cast<FactoryFunction>(dlsym(handle, kFactorySymbol));
  if (!factory) {
    SetError(error, path + " has no " + kFactorySymbol);
    return nullptr;
  }
  void* object = nullptr;
  const std::int32_t status = factory(progId.c_str(), kProviderIid, &object);
  if (status != Ok || !object) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, status);
    std::string text = progId + " cannot be created (status " + std::string(digits, ec == std::errc() ? end : digits) + ")";
    using LastErrorFunction = const char* (*)();
    if (auto lastError = reinterpret_cast<LastErrorFunction>(dlsym(handle, kLastErrorSymbol)))
      if (const char* reason = lastError(); reason && *reason) text += ": " + std::string(reason);
    SetError(error, std::move(text));
    return nullptr;
  }
  return ProviderPtr(static_cast<IBOSimpleProvider*>(object));
}

void SetProviderFactory(ProviderFactory factory) { InstalledFactory() = std::move(factory); }

ProviderPtr CreateProvider(const std::string& installFolder, const std::string& progId, std::string* error) {
  if (const ProviderFactory& factory = InstalledFactory()) {
    ProviderPtr provider = factory(installFolder, progId);
    if (!provider) SetError(error, progId + " cannot be created");
    return provider;
  }
  return CreateProviderFromRegistry(installFolder, progId, error);
}

}  // namespace materials

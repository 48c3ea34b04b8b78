// Creating a catalogue component by its programmatic identifier. The registry file
// "Materials/materials.reg" of the installation folder names, for each identifier, the module file in that
// folder that makes it; the module is loaded by its absolute path and asked through its C factory.
#pragma once

#include "provider.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace materials {

inline constexpr const char* kRegistryFolder = "Materials/";
inline constexpr const char* kRegistryFile = "materials.reg";

struct ProviderRelease {
  void operator()(IBOSimpleProvider* provider) const noexcept {
    if (provider) provider->Release();
  }
};
using ProviderPtr = std::unique_ptr<IBOSimpleProvider, ProviderRelease>;

struct RegistryEntry {
  std::string progId;
  std::string module;  // a plain file name inside the registry's folder
};

// Entries of a registry file: lines "identifier = module file"; blank lines and lines starting with '#'
// or ';' are skipped, values may be quoted. A missing file gives no entries.
std::vector<RegistryEntry> ReadRegistry(const std::string& registryFile);

// The absolute path of the module registered for `progId` under `installFolder` (ending in '/'), or empty
// with `error` set: no entry, a name that is not a plain file name, or a file that resolves outside the
// installation folder.
std::string RegisteredModulePath(const std::string& installFolder, const std::string& progId, std::string* error);

// Loads the registered module and asks its factory for the provider interface; null with `error` set when
// anything fails. Loaded modules stay loaded for the life of the process (their classes may still be in use).
ProviderPtr CreateProviderFromRegistry(const std::string& installFolder, const std::string& progId,
                                       std::string* error = nullptr);

// The way components are created: by default the registry of `installFolder`; tests install their own.
using ProviderFactory = std::function<ProviderPtr(const std::string& installFolder, const std::string& progId)>;
void SetProviderFactory(ProviderFactory factory);  // an empty factory restores the registry
// `error`, when given, says why no provider came (the catalogue file and its fault included).
ProviderPtr CreateProvider(const std::string& installFolder, const std::string& progId,
                           std::string* error = nullptr);

}  // namespace materials

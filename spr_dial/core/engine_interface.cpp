// The engine library is loaded for every call and unloaded right after it, so a rebuilt engine is picked up
// at once and no engine state outlives a calculation.
#include "engine_interface.h"

#include "cp1251.h"
#include "data_file.h"
#include "engine_abi.h"
#include "exchange_file.h"
#include "library_state.h"
#include "translation.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace spr {
namespace {

namespace abi = engine_abi;

// The libraries the engine brought into the process (SQLite for the catalogue's rows) stay when it is
// unloaded: the engine is loaded for every call, and loading them again each time cost more than the call
// (3.5 ms a spring of a batch list). Done once, for a load that brought the engine in: the objects after
// it in the process's list are then the ones it brought.
void KeepEngineLibraries(void* engine) {
  static bool kept = false;
  if (kept) return;
  kept = true;
  link_map* map = nullptr;
  if (dlinfo(engine, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return;
  for (const link_map* m = map->l_next; m != nullptr; m = m->l_next)
    if (m->l_name != nullptr && *m->l_name != '\0') dlopen(m->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

class EngineLibrary {
 public:
  EngineLibrary() {
    const std::string path = LibraryFolder + abi::kEngineFile;
    void* resident = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
      const char* why = dlerror();
      std::fprintf(stderr, "spr_dial: %s\n", why ? why : path.c_str());
    } else if (resident == nullptr) {
      KeepEngineLibraries(handle_);
    }
    if (resident != nullptr) dlclose(resident);
  }
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;
  ~EngineLibrary() {
    if (handle_ != nullptr) dlclose(handle_);
  }
  bool loaded() const { return handle_ != nullptr; }
  template <typename Fn>
  Fn entry(const char* name) const {
    return reinterpret_cast<Fn>(dlsym(handle_, name));
  }

 private:
  void* handle_ = nullptr;
};

// Loads the engine, finds `name`, runs `found` (the clearing that waits for the entry) and `call` with it.
template <typename Fn, typename Found, typename Call>
std::uint8_t CallEntry(const char* name, Found found, Call call) {
  const EngineLibrary engine;
  if (!engine.loaded()) return kEngineNotLoaded;
  const Fn fn = engine.template entry<Fn>(name);
  if (fn == nullptr) return kEntryNotFound;
  found();
  return call(fn);
}

template <typename Fn, typename Call>
std::uint8_t CallEntry(const char* name, Call call) {
  return CallEntry<Fn>(name, [] {}, call);
}

bool IsCallResult(std::uint8_t code) { return code != kEngineNotLoaded && code != kEntryNotFound; }

// The file name as the engine takes it, or nullopt when no short string holds it unchanged.
std::optional<ShortString> FileNameString(const std::string& fileName) {
  const std::string bytes = cp1251::fromUtf8(fileName);
  if (bytes.size() > sizeof ShortString::chars || cp1251::toUtf8(bytes) != fileName) return std::nullopt;
  ShortString name{};
  std::memcpy(name.chars, bytes.data(), bytes.size());
  name.length = static_cast<std::uint8_t>(bytes.size());
  return name;
}

}  // namespace

std::uint8_t fnCalcProjekt() {
  if (SpringKind != kTorsionKind) return kKindNotTorsion;
  std::memset(&VerifyResult, 0, sizeof VerifyResult);
  return CallEntry<abi::ProjektFn>(
      abi::kProjekt, [] { std::memset(&DesignVariants[0], 0, sizeof DesignVariants[0]); },
      [](abi::ProjektFn fn) { return fn(sizeof(SpringInput), Input, DesignVariants, kDesignCapacity); });
}

std::uint8_t fnCalcVerify() {
  if (SpringKind != kTorsionKind) return kKindNotTorsion;
  std::memset(&VerifyResult, 0, sizeof VerifyResult);
  const std::uint8_t code = CallEntry<abi::VerifyFn>(
      abi::kVerify, [] { std::memset(&VerifyResult, 0, sizeof VerifyResult); },
      [](abi::VerifyFn fn) { return fn(sizeof(SpringInput), Input, &VerifyResult); });
  if (IsCallResult(code)) std::memcpy(&CurrentSpring, &VerifyResult, sizeof CurrentSpring);
  return code;
}

std::uint8_t fnCalcUser(std::int32_t tabIndex) {
  if (SpringKind != kTorsionKind) return kKindNotTorsion;
  return CallEntry<abi::UserFn>(abi::kUser, [tabIndex](abi::UserFn fn) {
    return fn(sizeof(SpringInput), Input, tabIndex, &CurrentSpring);
  });
}

bool fnSaveTmp(const SpringResult& spring, std::int32_t calcKind) {
  if (SpringKind != kTorsionKind) return false;
  return WriteExchange([&] {
    std::uint8_t result = 0;
    const std::uint8_t code = CallEntry<abi::SaveTmpFn>(abi::kSaveTmp, [&](abi::SaveTmpFn fn) {
      result = fn(sizeof(SpringResult), spring, calcKind);
      return std::uint8_t{0};
    });
    return code == 0 && result != 0;
  });
}

bool fnSaveUse(const SpringResult& spring, std::int32_t calcKind, const std::string& fileName) {
  if (SpringKind != kTorsionKind) return false;
  const std::optional<ShortString> name = FileNameString(fileName);
  if (!name) {
    std::fprintf(stderr, "spr_dial: no short string holds the file name %s\n", fileName.c_str());
    return false;
  }
  const std::uint8_t code = CallEntry<abi::SaveUseFn>(abi::kSaveUse, [&](abi::SaveUseFn fn) {
    fn(sizeof(SpringResult), spring, calcKind, &*name);  // the engine's answer means nothing here
    return std::uint8_t{0};
  });
  return code == 0;
}

std::optional<std::string> fnSpringData(const SpringResult& spring, std::int32_t calcKind) {
  if (SpringKind != kTorsionKind) return std::nullopt;
  std::string text(kMaxExchangeSize, '\0');
  std::int32_t length = 0;
  const std::uint8_t code = CallEntry<abi::SpringDataFn>(abi::kSpringData, [&](abi::SpringDataFn fn) {
    length = fn(sizeof(SpringResult), spring, calcKind, text.data(), static_cast<std::int32_t>(text.size()));
    return std::uint8_t{0};
  });
  if (code != 0) return std::nullopt;
  if (length <= 0 || static_cast<std::size_t>(length) > text.size()) return std::string();
  text.resize(static_cast<std::size_t>(length));
  return text;
}

bool prSaveData() {
  return WriteExchange([] { return fnSaveUse(CurrentSpring, CalcKind, LibraryFolder + kExchangeFile); });
}

std::string EngineFailureText(std::uint8_t code) {
  const auto lines = [](std::initializer_list<const char*> pieces) {
    std::string text;
    for (const char* piece : pieces) {
      if (!text.empty()) text += "\r\n";
      text += Translate(piece);
    }
    return text;
  };
  switch (code) {
    case kEngineNotLoaded:
      return lines({"Внимание!", "Модуль расчета spr_crs.so не доступен.", "Обратитесь к разработчикам."});
    case kEntryNotFound:
      return lines({"Внимание!", "Модуль расчета spr_crs.so не содержит нужной функции.",
                    "Обратитесь к разработчикам."});
    case kKindNotTorsion:
      return lines({"Ошибка!", "Не выбрана пружина для расчета."});
    default:
      return {};
  }
}

}  // namespace spr

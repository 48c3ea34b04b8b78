// The host's automation interface: objects called by dispatch number with arguments by value in a small
// variant. C linkage; no exception leaves it. Object model and numbers in docs/automation.md.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define TV5_API __stdcall
#else
#define TV5_API
#endif

#if defined(TVAPI5_BUILD)
#define TV5_EXPORT __attribute__((visibility("default")))
#else
#define TV5_EXPORT
#endif

extern "C" {

enum TvVariantType : std::int32_t {
  kTvEmpty = 0,
  kTvInteger = 1,  // intValue
  kTvDouble = 2,   // doubleValue
  kTvBoolean = 3,  // intValue 0 or 1
  kTvString = 4,   // text, UTF-8, zero-terminated
  kTvObject = 5,   // intValue: an object reference, 0 = no object
};

struct TvVariant {
  std::int32_t type;
  std::int32_t intValue;
  double doubleValue;
  // In arguments: the caller's text. In results: owned by the library, valid until the next call.
  const char* text;
};

enum TvInvokeKind : std::int32_t {
  kTvMethod = 1,       // call a method
  kTvPropertyGet = 2,  // read a property (no arguments)
  kTvPropertyPut = 4,  // write a property (one argument)
};

// The application's dispatch object (the same one on every call), 0 when the host cannot give one.
TV5_EXPORT std::int32_t TV5_API CreateTorvalObject();

// Calls member `member` of `object`. Returns 1 and fills `result` (may be null) on success; returns 0 with
// `result` empty ("no object" / false) for an unknown object or member, a wrong argument count or type, or a
// refused operation, and then nothing has changed.
TV5_EXPORT std::int32_t TV5_API tvInvoke(std::int32_t object, std::int32_t member, std::int32_t kind,
                                         const TvVariant* args, std::int32_t count, TvVariant* result);

}  // extern "C"

// The host's 2D interface: C functions, doubles by value, objects as 32-bit references (0 = none or failure).
// The formats and values the host defines itself are documented in host_records.h.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define TV_API __stdcall
#else
#define TV_API
#endif

#if defined(TVAPI2D5_BUILD)
#define TV_EXPORT __attribute__((visibility("default")))
#else
#define TV_EXPORT
#endif

extern "C" {

// The host's main window as a QWidget* (nullptr when the host runs without windows).
TV_EXPORT void* TV_API GetHWindow();
// Non-zero while the host edits an existing macro object of the calling library.
TV_EXPORT std::int32_t TV_API EditMacroMode();
// Copies the parameter block of macro `ref` (0: the macro being edited) into buffer; returns the bytes copied.
TV_EXPORT std::int32_t TV_API GetMacroParam(std::int32_t ref, void* buffer, std::int32_t length);

}  // extern "C"

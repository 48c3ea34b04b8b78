// The dictionary "spring.dic": whole texts to whole texts, case-insensitive, first entry wins.
// The Qt side (TranslateComponent, TranslateForm) lives in spr_dial/ui.
#pragma once

#include <string>
#include <string_view>

namespace spr {

inline constexpr const char* kDictionaryFile = "spring.dic";

// Replaces the dictionary with the file's entries; a missing or unreadable file leaves none loaded.
void LoadDictionary(const std::string& fullName);
// The same from the Windows-1251 bytes of a dictionary file already in memory.
void LoadDictionaryBytes(std::string_view bytes);
bool DictionaryLoaded();
void UnloadDictionary();
// Characters without a Windows-1251 code stand in the file as numeric character references ("&#963;").
// The translation of one text (CR LF as "||" when looked up; "||" of the result back to CR LF). An empty
// text is never looked up.
std::string Translate(std::string_view text);

// The decimal separator of the numbers the interface shows in its messages and its report: a comma in
// Russian (no dictionary loaded), a point in the dictionary's language.
char InterfaceDecimalSeparator();
// A number with `decimals` decimals and the interface's separator, without blanks: "45,00" / "45.00".
std::string InterfaceNumber(double x, int decimals);

}  // namespace spr

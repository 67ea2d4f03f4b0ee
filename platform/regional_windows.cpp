// @file The decimal separator of a Windows locale: the user's regional settings or a named one.
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/convert.h"

namespace platform {

namespace {

// "cs_CZ.UTF-8" or "cs-CZ" as Windows spells it ("cs-CZ"); the code set has no meaning there.
std::wstring windowsLocaleName(const char* name) {
  std::wstring out;
  for (const char* p = name; *p != '\0' && *p != '.' && *p != '@'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x80) return L"?";  // no locale has such a name
    out += c == '_' ? L'-' : static_cast<wchar_t>(c);
  }
  return out;
}

}  // namespace

char localeDecimalSeparator(const char* localeName) {
  std::wstring name;
  const wchar_t* which = LOCALE_NAME_USER_DEFAULT;  // "": Control Panel's Region settings
  if (localeName[0] != '\0') {
    if (std::string_view(localeName) == "C" || std::string_view(localeName) == "POSIX") return '.';
    name = windowsLocaleName(localeName);
    which = name.c_str();
  }
  wchar_t radix[8] = {};
  if (GetLocaleInfoEx(which, LOCALE_SDECIMAL, radix, 8) == 0) return '.';
  // A separator that is not one ASCII character cannot be a char (as on Linux).
  return (radix[0] > 0 && radix[0] < 0x80 && radix[1] == L'\0') ? static_cast<char>(radix[0]) : '.';
}

}  // namespace platform

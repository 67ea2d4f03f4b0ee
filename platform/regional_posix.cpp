// @file The decimal separator of a POSIX locale (Linux; the browser's port sets its own).
#include <langinfo.h>
#include <locale.h>

#include "platform/convert.h"

namespace platform {

char localeDecimalSeparator(const char* localeName) {
  // A locale object of our own, so the process's global locale is never touched.
  locale_t locale = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  // A separator of several bytes (some locales use a non-ASCII one) cannot be a char.
  const char separator =
      (radix != nullptr && radix[0] != '\0' && radix[1] == '\0') ? radix[0] : '.';
  freelocale(locale);
  return separator;
}

}  // namespace platform

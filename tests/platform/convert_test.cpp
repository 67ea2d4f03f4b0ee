// @file Tests of the number conversions: rounding, number text in both decimal separators.
#include "platform/convert.h"

#include <gtest/gtest.h>
#include <locale.h>
#if defined(_WIN32)
#include <windows.h>
#endif

#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <string>

namespace platform {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();

TEST(ConvertRounding, IntIsFloorAlsoBelowZero) {
  EXPECT_EQ(Int(2.7), 2.0);
  EXPECT_EQ(Int(-2.3), -3.0);
  EXPECT_EQ(Int(-2.0), -2.0);
}

TEST(ConvertRounding, NearestTiesToEvenWithinRange) {
  struct Case {
    double v;
    std::optional<std::int16_t> int16;
    std::optional<std::int32_t> int32;
  };
  const Case cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {-3.5, -4, -4},
      {0.5, 0, 0},
      {-0.5, 0, 0},
      {2.4999999999, 2, 2},
      {-2.6, -3, -3},
      {32767.49, 32767, 32767},
      {32767.5, std::nullopt, 32768},  // a tie that rounds up out of range
      {-32768.5, -32768, -32768},      // a tie that rounds to even stays in range
      {-32768.51, std::nullopt, -32769},
      {2147483646.5, std::nullopt, 2147483646},
      {2147483647.5, std::nullopt, std::nullopt},
      {-2147483648.5, std::nullopt, -2147483648},
      {-2147483649.0, std::nullopt, std::nullopt},
      {1e300, std::nullopt, std::nullopt},
      {kNaN, std::nullopt, std::nullopt},
      {kInf, std::nullopt, std::nullopt},
      {-kInf, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "v = " << std::setprecision(17) << c.v);
    EXPECT_EQ(toInt16(c.v), c.int16);
    EXPECT_EQ(toInt32(c.v), c.int32);
  }
}

TEST(ConvertSeparator, ComesFromTheLocaleUnlessOverridden) {
  EXPECT_EQ(localeDecimalSeparator("C"), '.');
  EXPECT_EQ(localeDecimalSeparator("xx_NOWHERE.bogus"), '.');

  setDecimalSeparator(',');
  EXPECT_EQ(decimalSeparator(), ',');
  setDecimalSeparator('\0');
  EXPECT_EQ(decimalSeparator(), localeDecimalSeparator(""));
}

#if defined(_WIN32)
TEST(ConvertSeparator, WindowsRegionalLocales) {
  // Windows knows every locale; names come in its own spelling or Linux's.
  const struct {
    const char* name;
    char separator;
  } cases[] = {
      {"cs-CZ", ','}, {"cs_CZ.UTF-8", ','}, {"de_DE", ','}, {"fr-FR", ','},
      {"en-US", '.'}, {"en_GB.UTF-8", '.'}, {"ja-JP", '.'},
  };
  for (const auto& c : cases) EXPECT_EQ(localeDecimalSeparator(c.name), c.separator) << c.name;
}

TEST(ConvertSeparator, WindowsUserRegionByDefault) {
  // "" is the user's Region setting, whatever locale that is: ctest runs this once more with
  // wine's user locale set to Czech (decimal comma).
  wchar_t wide[LOCALE_NAME_MAX_LENGTH] = {};
  ASSERT_GT(GetUserDefaultLocaleName(wide, LOCALE_NAME_MAX_LENGTH), 0);
  std::string name;
  for (const wchar_t* p = wide; *p != L'\0'; ++p) name += static_cast<char>(*p);
  EXPECT_EQ(localeDecimalSeparator(""), localeDecimalSeparator(name.c_str())) << name;
  EXPECT_EQ(decimalSeparator(), localeDecimalSeparator(name.c_str())) << name;
}
#else
TEST(ConvertSeparator, CommaOfARegionalLocale) {
  // Regional locales are not installed everywhere; where one is, its comma must come through.
  for (const char* name : {"cs_CZ.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    locale_t locale = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0)) continue;
    freelocale(locale);
    EXPECT_EQ(localeDecimalSeparator(name), ',') << name;
    return;
  }
  GTEST_SKIP() << "no locale with a decimal comma is installed";
}
#endif

// Every text case is written with '.' for the regional separator and '~' for the other one, and
// runs under both.
class ConvertText : public testing::TestWithParam<char> {
 protected:
  void SetUp() override { setDecimalSeparator(GetParam()); }
  void TearDown() override { setDecimalSeparator('\0'); }

  static std::string local(std::string text) {
    const char other = GetParam() == ',' ? '.' : ',';
    for (char& c : text) {
      if (c == '.') {
        c = GetParam();
      } else if (c == '~') {
        c = other;
      }
    }
    return text;
  }
};

INSTANTIATE_TEST_SUITE_P(Separators, ConvertText, testing::Values('.', ','),
                         [](const testing::TestParamInfo<char>& info) {
                           return info.param == ',' ? std::string("Comma") : std::string("Point");
                         });

TEST_P(ConvertText, WritesTheGeneralFormat) {
  const struct {
    double v;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "0"},
      {10.0, "10"},
      {100.0, "100"},  // zeros of the integer part are no trailing zeros
      {10.5, "10.5"},
      {4.5, "4.5"},
      {-4.5, "-4.5"},
      {1.2 + 1.2 + 1.2, "3.6"},  // 3.5999999999999996 rounded to 15 digits
      {0.1 + 0.2, "0.3"},
      {0.5, "0.5"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {999999999999999.0, "999999999999999"},
      {999999999999999.9, "1E+15"},  // rounding carries into the exponent form
      {1e15, "1E+15"},
      {1e16, "1E+16"},
      {-1234567890123456789.0, "-1.23456789012346E+18"},
      {1e100, "1E+100"},
      {0.0001, "0.0001"},
      {0.00009999999999999995, "0.0001"},
      {0.00001, "1E-05"},
      {-0.000012345, "-1.2345E-05"},
      {kMax, "1.79769313486231E+308"},  // not ...232, which would read back as overflow
      {kTiny, "4.94065645841247E-324"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberToText(c.v), local(c.text)) << std::setprecision(17) << c.v;
  }
}

TEST_P(ConvertText, ReadsWhatAPersonTypes) {
  const struct {
    const char* text;
    double v;
  } cases[] = {
      {"4", 4.0},
      {" 04 ", 4.0},
      {"\t7\t", 7.0},
      {"+3", 3.0},
      {"-2.5", -2.5},
      {"007.50", 7.5},
      {".5", 0.5},
      {"5.", 5.0},
      {"1E3", 1000.0},
      {"2.5e+2", 250.0},
      {"-1e-3", -0.001},
      {"0.000", 0.0},
      {"1e-400", 0.0},
      {"0.00000000000000000000000000000000000000000000000000012e52", 1.2},
      {"1.7976931348623157e308", kMax},
  };
  for (const auto& c : cases) {
    const std::string text = local(c.text);
    EXPECT_EQ(textToNumber(text), c.v) << '"' << text << '"';
  }
}

TEST_P(ConvertText, RejectsTextThatIsNoNumber) {
  const std::string cases[] = {
      "",
      "   ",
      "abc",
      "1.2.3",
      "1 2",
      "+",
      "-",
      ".",
      "-.",
      "1e",
      "1e+",
      "e5",
      "12abc",
      "--1",
      "+-1",
      "- 5",
      "1~5",
      "0x10",
      "inf",
      "nan",
      "1e309",
      "-1e309",
      "1.8e308",
      "1\n",
      "\xd9\xa1",
      "\xff\xfe\x80",
      std::string("1\0", 2),
  };
  for (const std::string& raw : cases) {
    const std::string text = local(raw);
    EXPECT_EQ(textToNumber(text), std::nullopt) << '"' << text << '"';
  }
}

TEST_P(ConvertText, TextReadsBackToTheSameNumber) {
  const double values[] = {1.0,
                           -1.0,
                           3.6,
                           1.0 / 3.0,
                           0.1 + 0.2,
                           1e15,
                           1e-5,
                           123456.789,
                           -9.87654321e-200,
                           6.02214076e23,
                           kMax,
                           -kMax,
                           std::numeric_limits<double>::min(),
                           kTiny,
                           -1.002520540904305e+120};  // rounds by a full half unit
  for (const double v : values) {
    const std::string text = numberToText(v);
    const std::optional<double> read = textToNumber(text);
    ASSERT_TRUE(read.has_value()) << text;
    // Half a unit of the 15th digit, one rounding of the read; subnormals keep their spacing.
    const double tolerance = std::abs(v) * (5e-15 + std::numeric_limits<double>::epsilon()) + kTiny;
    EXPECT_NEAR(*read, v, tolerance) << text;
    EXPECT_EQ(numberToText(*read), text);
  }
}

}  // namespace
}  // namespace platform

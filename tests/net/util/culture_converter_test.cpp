/*
 * Checks that number texts are read with a decimal point under any locale, and that other text
 * gives no value.
 */
#include "net/util/culture_converter.h"

#include <gtest/gtest.h>

#include <clocale>

namespace qm {
namespace {

TEST(CultureConverterTest, ParsesWithDecimalPointWhateverTheLocale) {
  // A decimal-comma locale must not change anything (skipped silently where not installed).
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // The locale belongs to the whole process, so the saved one is put back at the end.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  const std::pair<std::string_view, double> good[] = {
      {"9.99", 9.99}, {"10", 10}, {" -4.5 ", -4.5}, {"+0.25", 0.25}, {"1,234.5", 1234.5}, {".5", 0.5}, {"1e3", 1000},
  };
  for (const auto& [text, value] : good) {
    EXPECT_EQ(CultureConverter::ToDouble(text), value) << text;
    EXPECT_EQ(CultureConverter::ToSingle(text), static_cast<float>(value)) << text;
  }
  for (std::string_view bad : {"", " ", "1.5,0", ",5", "abc", "1.2.3", "inf", "nan", "-inf", "1e999", "12x", "--1"}) {
    EXPECT_FALSE(CultureConverter::ToDouble(bad)) << bad;
  }
  // Fits a double but lies beyond the largest float, about 3.4e38, so the narrower conversion must
  // refuse it.
  EXPECT_FALSE(CultureConverter::ToSingle("1e39"));
  std::setlocale(LC_NUMERIC, old.c_str());
}

}  // namespace
}  // namespace qm

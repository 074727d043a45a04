#include "parents/number_words.h"

#include <array>
#include <string_view>

namespace tb::parents {
namespace {

constexpr std::array<std::string_view, 20> kUnder20{
    "zero",     "one",     "two",     "three",     "four",     "five",    "six",
    "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
constexpr std::array<std::string_view, 10> kTens{"",      "",      "twenty",  "thirty", "forty",
                                                 "fifty", "sixty", "seventy", "eighty", "ninety"};

}  // namespace

std::string number_in_words(int n) {
    if (n < 0 || n > 99) return {};
    if (n < 20) return std::string(kUnder20[n]);
    std::string words(kTens[n / 10]);
    if (n % 10 != 0) {
        words += '-';
        words += kUnder20[n % 10];
    }
    return words;
}

}  // namespace tb::parents

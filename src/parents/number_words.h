// Whole numbers written out in English words, as the parental gate asks for them: 47 is
// "forty-seven", 13 "thirteen", 60 "sixty".
#pragma once

#include <string>

namespace tb::parents {

// n from 0 to 99.
std::string number_in_words(int n);

}  // namespace tb::parents

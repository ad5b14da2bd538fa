// Numbers read out of message fields: strict and lenient reading, rounding
// to the nearest whole number (halves to the even neighbour) and the range
// of the field's type.
#include <gtest/gtest.h>

#include "platform/system/program_error.h"
#include "protocol/field_numbers.h"

namespace {

constexpr int kNoError = 0;

struct Case {
    const char* text;
    double lo, hi;
    double value;  // when no error
    int error;     // the error number, or kNoError
};

// Runs one table through either reader. A row with an error expects a ProgramError with that
// number, and its value column is never compared, so the 0 there carries no meaning.
template <typename Read>
void Check(Read read, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            const double v = read(QString::fromUtf8(c.text), c.lo, c.hi);
            // Getting here means nothing was thrown, so a row that expects 6 or 13 fails on this
            // line.
            EXPECT_EQ(c.error, kNoError);
            EXPECT_EQ(v, c.value);
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
    }
}

// Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 goes to the
// even 32768 and gives error 6. Text that is not wholly a number, the empty text included, gives
// 13.
TEST(FieldNumbers, AStrictNumberIsTheWholeTextRoundedAndInRange) {
    Check(Strict, {
                      {" 42 ", kIntMin, kIntMax, 42, kNoError},
                      {"2.5", kIntMin, kIntMax, 2, kNoError},
                      {"3.5", kIntMin, kIntMax, 4, kNoError},
                      {"-0.5", kIntMin, kIntMax, 0, kNoError},
                      {"32767.4", kIntMin, kIntMax, 32767, kNoError},
                      {"32767.5", kIntMin, kIntMax, 0, 6},
                      {"-32768", kIntMin, kIntMax, -32768, kNoError},
                      {"2147483648", kLongMin, kLongMax, 0, 6},
                      {"-2147483648", kLongMin, kLongMax, -2147483648.0, kNoError},
                      {"12abc", kIntMin, kIntMax, 0, 13},
                      {"", kIntMin, kIntMax, 0, 13},
                  });
}

// Text without a leading number reads as 0 and raises nothing, and blanks between digits are
// skipped. The range still holds, so 40000 gives error 6.
TEST(FieldNumbers, ALenientNumberIsTheLeadingNumberOrNothing) {
    Check(Lenient, {
                       {"12abc", kIntMin, kIntMax, 12, kNoError},
                       {"abc", kIntMin, kIntMax, 0, kNoError},
                       {"", kIntMin, kIntMax, 0, kNoError},
                       {" 1 5", kIntMin, kIntMax, 15, kNoError},
                       {"4.5x", kIntMin, kIntMax, 4, kNoError},
                       {"40000 players", kIntMin, kIntMax, 0, 6},
                   });
}

}  // namespace

#include "Store/Kestrelle/Parameters/ArrayNameLess.h"

namespace Store {

namespace {

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Compares the digit runs that start at i and j and moves both indices behind their runs.
// Negative, zero or positive as the first number is smaller, equal or greater.
int compareDigitRuns(const Base::String& left, size_t& i, const Base::String& right, size_t& j)
{
    while (i < left.size() && left[i] == L'0' && i + 1 < left.size() && isDigit(left[i + 1])) {
        ++i;
    }
    while (j < right.size() && right[j] == L'0' && j + 1 < right.size() && isDigit(right[j + 1])) {
        ++j;
    }
    size_t leftEnd = i;
    while (leftEnd < left.size() && isDigit(left[leftEnd])) {
        ++leftEnd;
    }
    size_t rightEnd = j;
    while (rightEnd < right.size() && isDigit(right[rightEnd])) {
        ++rightEnd;
    }
    // Without leading zeros the longer run is the greater number; equal lengths compare digit by digit.
    int result = 0;
    if (leftEnd - i != rightEnd - j) {
        result = leftEnd - i < rightEnd - j ? -1 : 1;
    } else {
        for (size_t k = 0; k < leftEnd - i && result == 0; ++k) {
            if (left[i + k] != right[j + k]) {
                result = left[i + k] < right[j + k] ? -1 : 1;
            }
        }
    }
    i = leftEnd;
    j = rightEnd;
    return result;
}

}  // namespace

bool ArrayNameLess::operator()(const Base::String& left, const Base::String& right) const
{
    size_t i = 0;
    size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            const int order = compareDigitRuns(left, i, right, j);
            if (order != 0) {
                return order < 0;
            }
            continue;
        }
        if (left[i] != right[j]) {
            return left[i] < right[j];
        }
        ++i;
        ++j;
    }
    return i == left.size() && j < right.size();
}

}  // namespace Store

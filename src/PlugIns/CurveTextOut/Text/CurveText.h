#ifndef CURVETEXTOUT_CURVETEXT_H
#define CURVETEXTOUT_CURVETEXT_H

// The building blocks of the XY curve text files: a file's text is composed in memory, in the ANSI
// code page with "\n" line ends (the file writer turns them into CR LF), from label lines, the title
// block and a two-column table whose columns are sized by the digit rule. Numbers go through the
// number text the IGOR plug-in shares, so both write them alike.

#include <string>

namespace PlugIn {

// Labels are padded to this width; the value follows directly.
constexpr std::size_t curveTextLabelWidth = 34;

// Appends the label padded to the label width, without line end.
void appendLabel(std::string& text, const std::string& label);
// Appends the label padded, the value and the line end.
void appendLabelLine(std::string& text, const std::string& label, const std::string& value);
// The title padded like a label, then the line "# ".
void appendTitleBlock(std::string& text, const std::string& title);
// The text right-aligned (or left-aligned) in a field; a longer text is written whole.
void appendAligned(std::string& text, const std::string& value, std::size_t width, bool leftAligned = false);

// "1.50e+001": scientific with the digits after the point, three exponent digits.
std::string formatScientific(double value, int digits);
// "280.000": fixed with the digits after the point.
std::string formatFixed(double value, int digits);
// At most six significant digits, trailing zeros dropped: "280", "0.1", "1e-005", "1.23457e+006".
std::string formatDefault(double value);

// The longest leading decimal number of a value text (blanks skipped), 0 when there is none;
// beyond the range of a double it is infinite.
double readLeadingNumber(const std::wstring& value);
// The leading decimal integer of a value text, 0 when there is none; false when it does not fit.
bool readLeadingInteger(const std::wstring& value, long long& number);

// The digits after the point that numbers from start to start + range need: the decimal places of
// the larger integer part, the leading zero places of a range below 1, plus extra when the range has
// a fractional part. Non-finite inputs count as 0; at most 17.
int computeDigits(double start, double range, int extra);

// The two-column table of the curve files: the title line, the ruler and the rows. The X values
// start at xStart and are accumulated by adding the step; a mirrored axis turns after row
// turnRow (0: never), repeating that row's value once.
class CurveTable {
public:
    // The titles as written (ANSI); the Y column is as wide as yWidthText or the numbers need.
    CurveTable(const std::string& xTitle, const std::string& yTitle, std::size_t yWidthTextLength, int xDigits,
               int yDigits);

    void appendHead(std::string& text) const;
    void appendRow(std::string& text, double x, double y) const;

    std::size_t getXWidth() const { return m_xWidth; }
    std::size_t getYWidth() const { return m_yWidth; }

private:
    std::string m_xTitle;
    std::string m_yTitle;
    std::size_t m_xWidth;
    std::size_t m_yWidth;
    int m_xDigits;
    int m_yDigits;
};

// The X values of a curve file: start, then each step added; when turnRow is positive the step
// changes its sign after that row instead of being added.
class CurveXAxis {
public:
    CurveXAxis(double start, double step, long long turnRow) : m_x(start), m_step(step), m_turnRow(turnRow) { }

    double getValue() const { return m_x; }
    // Moves on after the row with this 1-based number was written.
    void advance(long long row)
    {
        if (m_turnRow > 0 && row == m_turnRow) {
            m_step = -m_step;
            return;
        }
        m_x += m_step;
    }

private:
    double m_x;
    double m_step;
    long long m_turnRow;
};

}  // namespace PlugIn

#endif

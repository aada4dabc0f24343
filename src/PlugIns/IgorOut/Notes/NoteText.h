#ifndef IGOROUT_NOTETEXT_H
#define IGOROUT_NOTETEXT_H

// The text of a wave note being composed: 8-bit text in the ANSI code page, numbers in the shared
// number format, six significant digits until the routine switches to scientific notation with
// three digits after the point, which then holds for the rest of the note.

#include "Base/Core/String.h"
#include "Base/ESpectroscopy/ESpScanParameters.h"

#include <cstdint>
#include <string>

namespace PlugIn {

struct WaveLayout;

class NoteText {
public:
    NoteText& operator<<(const char* text)
    {
        m_text += text;
        return *this;
    }
    NoteText& operator<<(const std::string& text)
    {
        m_text += text;
        return *this;
    }
    NoteText& operator<<(const std::wstring& text);
    NoteText& operator<<(const Base::String& text) { return *this << static_cast<const std::wstring&>(text); }
    NoteText& operator<<(int value)
    {
        m_text += std::to_string(value);
        return *this;
    }
    NoteText& operator<<(long long value)
    {
        m_text += std::to_string(value);
        return *this;
    }
    NoteText& operator<<(double value);

    void setScientific() { m_scientific = true; }
    const std::string& getText() const { return m_text; }

private:
    std::string m_text;
    bool m_scientific = false;
};

// A parameter's value text read as a number: its leading decimal number in the C locale, 0 when it
// starts with none; too large a number reads as an infinity.
double readNumber(const std::wstring& text);
// Its leading integer, 0 when it starts with none; beyond the 64-bit range -1.
long long readInteger(const std::wstring& text);
// The object note of ESp region or snapshot spectra: the scan parameters, the analyser's aperture
// (analyser models that have one) or its entrance slit, the layout's channel and creator.
std::string makeSpectraNote(const Base::ESpESCAScanParameters& parameters, bool apertureModel, const WaveLayout& layout,
                            bool snapshot);
// Whether the text holds anything but blanks and control characters.
bool hasVisibleCharacter(const std::wstring& text);

}  // namespace PlugIn

#endif

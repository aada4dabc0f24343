#ifndef DUDUVARUR_FLATFILE_H
#define DUDUVARUR_FLATFILE_H

// One bricklet as a flat file: the magic "FLAT0100", the axes, the channel with its transfer function
// and view types, the creation time and comment, the raw items, the positions, the origin and the
// axis, element and deployment parameters, in this order, without padding or markers. Integers and
// reals are little-endian; a string is an int32 count of UTF-16 code units and the units; lists taken
// from maps come in ascending order of their keys' UTF-16 code units. Every value is read through the
// session; nothing is converted except the comment text and the file name.

#include <cstdint>
#include <cstdio>
#include <string>

namespace Kestrelle {
class Session;
}

namespace PlugIn {

class FlatFile {
public:
    // producer: the text of the origin's producer field ("Duduvarur v142101").
    explicit FlatFile(std::wstring producer);

    // Reads everything of the bricklet but its items from the session into the sections before and
    // after the items; count is the loaded item count (below 0 counts as 0).
    void compose(Kestrelle::Session& session, void* bricklet, int count);

    // Writes the composed sections around the items; false when any write or the final flush failed.
    bool write(std::FILE* file, const int* items, int count) const;

    // The bytes the file holds, for the items given (what write sends, in one piece).
    std::string getBytes(const int* items, int count) const;

    // The file name: the data file's name up to its first "." (the parent result file's also without
    // "_0001" and with "--" run "_" scan), ".", the channel name and "_flat"; without a data file the
    // experiment name, "_", the creation time ("%Y%b%d-%H%M%S", C locale), "--" run "_" scan, ".", the
    // channel group name and "_flat".
    static std::wstring makeFileName(Kestrelle::Session& session, void* bricklet);

    // "Sample=", ";DataSet=", ";CreationComment=" and ";DataComments=" with the present ones ("-" is
    // absent); a node text whose type attribute is "threshold" in any case adds the comment "This is
    // a threshold scan."; "-" when nothing is present.
    static std::wstring makeComment(Kestrelle::Session& session, void* bricklet);

    // The UTF-16 code units of a text: a character beyond the Basic Multilingual Plane is two.
    static std::u16string toUtf16(const std::wstring& text);

private:
    std::wstring m_producer;
    std::string m_head;
    std::string m_tail;
};

}  // namespace PlugIn

#endif

/*
 * Builds chunk bodies in memory as Fields and, through ChunkFile, wraps one of them in a result
 * file on disk that a reader can open. The order of the add calls is the byte layout, so moving a
 * call changes the format being tested. The values are paired with the check functions in
 * ChunkReadersTest.cpp, so a number changed here has to change there as well. Several bodies
 * deliberately hold duplicate keys, missing records or entries out of order, because the checks
 * pin down how the readers resolve them.
 */
#ifndef TESTS_STORE_KESTRELLE_CHUNKREADERS_CHUNKFIXTURES_H
#define TESTS_STORE_KESTRELLE_CHUNKREADERS_CHUNKFIXTURES_H

// Byte images of one chunk of every kind, built field by field from the format's tables, and the
// helpers that read them with the store's reader classes.

#include "Support/ResultFileImage.h"
#include "Support/TemporaryFolder.h"

#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Chunkfile/Reader/DSPFBaseChunkReader.h"

#include <functional>
#include <memory>
#include <string>

namespace ChunkFixtures {

using ResultImage::Fields;
using ResultImage::fourLetters;

// These identifiers mark parts inside a chunk body, not chunks. The first three are used by
// expStructBody, the next four by ccsBody and the last two by brickletBody.
const int32_t idGENL = fourLetters("GENL");
const int32_t idINST = fourLetters("INST");
const int32_t idCNXS = fourLetters("CNXS");
const int32_t idDICT = fourLetters("DICT");
const int32_t idCHCS = fourLetters("CHCS");
const int32_t idSCAN = fourLetters("SCAN");
const int32_t idXFER = fourLetters("XFER");
const int32_t idDESC = fourLetters("DESC");
const int32_t idDATA = fourLetters("DATA");

// A part: its identifier, its length and its fields.
inline Fields part(int32_t id, const Fields& content)
{
    // The length counts the content alone, without the 8 bytes of identifier and length in front
    // of it, so 20 bytes of content give a length of 20 and a part of 28 bytes.
    Fields fields;
    fields.addInt32(id).addInt32(static_cast<int32_t>(content.getSize())).addBytes(content.getData());
    return fields;
}

// Like markerBody, this body starts directly with its text and has no signature in front.
inline Fields metaBody()
{
    Fields body;
    // The time stamp is the lowest 32-bit value, so the check can tell that it keeps its sign when
    // the getter returns it as -2147483648.
    body.addString(u"Kestrelle Writer")
        .addString(u"2.1.0")
        .addInt32(INT32_MIN)
        .addString(u"jdoe")
        .addString(u"DOM\\jdoe");
    // Key length 10: two key words, the last 2 bytes are spare.
    body.addInt32(10).addInt32(0x11111111).addInt32(0x22222222).addBytes(std::string("\x33\x33", 2));
    return body;
}

inline Fields experimentBody()
{
    Fields body;
    body.addSignature()
        .addString(u"STM Topography")
        .addString(u"1.2")
        .addString(u"A scan")
        .addString(u"C:/Exp/stm.vexp");
    // The project's name, version and path follow the experiment's four strings with no count or
    // marker between them, so only the order tells the two groups apart.
    body.addString(u"Project").addString(u"7").addString(u"C:/Proj");
    return body;
}

inline Fields expStructBody()
{
    Fields general;
    general.addString(u"Structure").addString(u"3.0").addString(u"The set-up");
    Fields instances;
    instances.addInt32(2);
    // An instance is its name, type and catalogue name, then a parameter count and that many name
    // and value pairs. Scan has two pairs; Tip has an empty catalogue name and a count of 0, so
    // nothing follows it.
    instances.addString(u"Scan").addString(u"Scanner").addString(u"Catalog A").addInt32(2);
    instances.addString(u"Gain").addString(u"1").addString(u"Mode").addString(u"fast");
    instances.addString(u"Tip").addString(u"Probe").addString(u"").addInt32(0);
    Fields connections;
    // One source with two targets, then an older writer's entry repeating one of them.
    connections.addInt32(2);
    // An entry is a source instance and its output, a target count, then an instance and input for
    // each target. This one gives Scan.out to Tip.in and Scan.out to Scan.in[red].
    connections.addString(u"Scan").addString(u"out").addInt32(2);
    connections.addString(u"Tip").addString(u"in").addString(u"Scan").addString(u"in[red]");
    connections.addString(u"Scan").addString(u"out").addInt32(1).addString(u"Tip").addString(u"in");
    Fields body;
    body.addSignature();
    body.addBytes(part(idGENL, general).getData()).addBytes(part(idINST, instances).getData());
    body.addBytes(part(idCNXS, connections).getData());
    return body;
}

inline Fields ccsBody()
{
    Fields dictionary;
    // The dictionary opens with the root axis id 1, followed by the axis count. Axis 10 has the
    // root as its master and axis 11 has axis 10, so the two form a chain.
    dictionary.addInt64(1).addInt32(2);
    dictionary.addInt64(10).addInt64(1).addString(u"Scan::X").addString(u"linear");
    dictionary.addInt64(11).addInt64(10).addString(u"Scan::Y").addString(u"triangular");
    dictionary.addInt32(2);
    dictionary.addInt64(20).addInt64(10).addString(u"Z").addString(u"m");
    dictionary.addInt64(21).addInt64(11).addString(u"I").addString(u"A");
    // Two channel-data records share an id: look-ups give the first.
    dictionary.addInt32(3);
    dictionary.addInt64(30).addInt64(20).addString(u"Z.Forward");
    dictionary.addInt64(31).addInt64(21).addString(u"I.Forward");
    dictionary.addInt64(31).addInt64(21).addString(u"I.Backward");

    Fields characteristics;
    characteristics.addInt32(2);
    // Axis 10 gets 100 clocks, 1 iteration and 1 table set, which the next line fills: trigger
    // axis 10 and one triplet running from 0 to 99 in steps of 1.
    characteristics.addInt64(10).addInt32(100).addInt32(1).addInt32(1);
    characteristics.addInt64(10).addInt32(1).addInt32(0).addInt32(99).addInt32(1);
    characteristics.addInt64(11).addInt32(5).addInt32(2).addInt32(0);
    // Only channel 20 and channel data 30 have a record here. Channel 21 and channel data 31 are
    // left out so that the checks see the values a reader falls back to.
    characteristics.addInt32(1).addInt64(20).addInt32(4).addInt32(0);
    characteristics.addInt32(1).addInt64(30).addInt32(2).addInt32(4);

    Fields scans;
    scans.addInt32(3);
    // Axis 10: three points 0, 5, 10 and 0, 1.5, 3; one channel with the same block.
    scans.addInt64(10).addString(u"nm").addInt32(3);
    scans.addInt64(0).addInt64(5).addInt64(10).addDoubleValue(0.0).addDoubleValue(1.5).addDoubleValue(3.0);
    scans.addInt32(1).addInt64(20).addInt32(3);
    scans.addInt64(0).addInt64(5).addInt64(10).addDoubleValue(0.0).addDoubleValue(1.5).addDoubleValue(3.0);
    // Axis 11, triangular: 4 points forward and back.
    scans.addInt64(11).addString(u"V").addInt32(4);
    scans.addInt64(-2).addInt64(1).addInt64(1).addInt64(-2);
    scans.addDoubleValue(-0.5).addDoubleValue(0.25).addDoubleValue(0.25).addDoubleValue(-0.5);
    scans.addInt32(0);
    // An axis the dictionary lacks: kept, not triangular.
    scans.addInt64(99).addString(u"s").addInt32(1).addInt64(7).addDoubleValue(7.5).addInt32(0);

    Fields transfer;
    // No count stands in front, so the entries run to the end of the part. Channel 21 comes before
    // 20, the reverse of the dictionary, so a reader has to match them by id and not by position.
    transfer.addInt64(21).addString(u"TFF_MultiLinear1D").addString(u"pA").addInt32(0);
    transfer.addInt64(20).addString(u"TFF_Linear1D").addString(u"nm").addInt32(2);
    transfer.addString(u"Factor").addDoubleValue(2.5).addString(u"Offset").addDoubleValue(-0.125);

    Fields body;
    body.addSignature();
    body.addBytes(part(idDICT, dictionary).getData()).addBytes(part(idCHCS, characteristics).getData());
    body.addBytes(part(idSCAN, scans).getData()).addBytes(part(idXFER, transfer).getData());
    return body;
}

// A parameter: name, unit and an encoded value.
inline Fields& addParameter(Fields& fields, const std::u16string& name, const std::u16string& unit, const Fields& value)
{
    return fields.addString(name).addString(unit).addBytes(value.getData());
}

inline Fields eeParamsBody()
{
    Fields gain;
    // The leading integer tells the form of the value: 0 for a single value, 1 for a table set, 2
    // for an XY pair, 4 for a move vector and 5 for a pair of move vectors.
    gain.addInt32(0).addLongValue(3);
    Fields gainAgain;
    gainAgain.addInt32(0).addDoubleValue(4.5);
    Fields size;
    size.addInt32(2).addDouble(1.5).addDouble(-2.0);
    Fields move;
    move.addInt32(4).addDouble(-7.9).addInt32(10);
    Fields table;
    // After the form come 2 elements. The first has one triplet with start 1, end 2 and step 3;
    // the second has a triplet count of 0.
    table.addInt32(1).addInt32(2).addInt32(1).addInt32(1).addInt32(2).addInt32(3).addInt32(0);
    Fields pair;
    pair.addInt32(5).addDouble(2.9).addInt32(1).addDouble(-2.9).addInt32(2);
    Fields body;
    body.addSignature().addInt32(2);
    // The count of 4 includes both Gain entries, although the reader ends up with three parameters
    // for Scan.
    body.addString(u"Scan").addInt32(4);
    addParameter(body, u"Size", u"m", size);
    addParameter(body, u"Gain", u"V", gain);
    addParameter(body, u"Move", u"s", move);
    addParameter(body, u"Gain", u"A", gainAgain);
    body.addString(u"Tip").addInt32(2);
    addParameter(body, u"Table", u"", table);
    addParameter(body, u"Pair", u"--", pair);
    return body;
}

inline Fields eeParamModBody()
{
    Fields body;
    body.addSignature().addString(u"Scan").addString(u"Gain").addString(u"V").addInt32(0).addStringValue(u"abc");
    // Three positions are written for two axes: axis 10 appears with 100 and again with 300, so
    // the order of the entries decides the result.
    body.addInt32(3).addInt64(10).addInt64(100).addInt64(11).addInt64(-200).addInt64(10).addInt64(300);
    return body;
}

inline Fields processorBody()
{
    Fields body;
    body.addSignature().addString(u"Smoother").addString(u"S1").addString(u"Smoothing");
    body.addInt32(0).addInt32(3);
    // Each parameter is three strings, of which the checks see the first as name and the third as
    // value. Width occurs twice, with 5 and then 7.
    body.addString(u"Width").addString(u"").addString(u"5");
    body.addString(u"Mode").addString(u"").addString(u"fast");
    body.addString(u"Width").addString(u"").addString(u"7");
    return body;
}

// Shared with checkView, which expects the reader to hand back the same 64 bits.
const int64_t viewType2DSimple = 0x324453494D504C45;

inline Fields viewBody()
{
    Fields body;
    body.addSignature().addInt64(viewType2DSimple).addInt64(20).addString(u"Topo").addString(u"Topography");
    body.addInt32(2).addString(u"S1").addString(u"S2");
    body.addInt32(0).addInt32(1).addString(u"Palette").addString(u"").addString(u"Gray");
    return body;
}

// A bricklet of channel-data id 0x0000000500200049 ("I_5"), sequence number 12 and the given items.
inline Fields brickletBody(const std::u16string& itemCode = u"", int32_t itemSize = 4,
                           std::vector<int32_t> items = {5, -3, 7, 0})
{
    Fields description;
    description.addInt64(0x0000000500200049).addInt32(12).addInt64(1000).addInt32(8);
    description.addInt32(static_cast<int32_t>(items.size())).addString(itemCode).addInt32(itemSize);
    // The domains are the last five numbers: a count of 2, then the pairs (2, 2) and (0, 3). They
    // are written out of key order, while the check finds them sorted.
    description.addInt32(3).addInt32(0).addInt32(2).addInt32(2).addInt32(2).addInt32(0).addInt32(3);
    Fields body;
    body.addSignature().addBytes(part(idDESC, description).getData());
    // The length is always 4 bytes an item, because the items go out through addInt32; itemSize
    // changes only what the description claims.
    body.addInt32(idDATA).addInt32(static_cast<int32_t>(4 * items.size()));
    for (int32_t item : items) {
        body.addInt32(item);
    }
    return body;
}

inline Fields brickletReferenceBody()
{
    Fields body;
    body.addSignature().addString(u"scan--3_12.I(V)_zelb");
    return body;
}

// The cause is written as given, with no range check, so tests can store numbers that have no
// meaning to the reader.
inline Fields incidentBody(int32_t cause)
{
    Fields body;
    body.addSignature().addInt32(cause);
    return body;
}

inline Fields markerBody(const std::u16string& text)
{
    Fields body;
    body.addString(text);
    return body;
}

inline Fields chainBody()
{
    Fields body;
    body.addSignature().addInt32(2).addString(u"scan_0002.zelb");
    return body;
}

inline Fields fileSeqBody(int32_t number)
{
    Fields body;
    body.addSignature().addInt32(number);
    return body;
}

// A result file in a temporary folder holding the given chunk and a FileSeq chunk behind it.
struct ChunkFile {
    ChunkFile(const std::string& fileName, int32_t id, const Fields& body, const std::string& magic = "TAVOZELB0101")
    {
        ResultImage::ResultFile image(magic);
        // The second chunk gives the tests something to read after the first. Its number 77
        // differs from the 1 used when a FileSeq chunk is itself under test, so the two cannot be
        // confused.
        image.addChunk(id, body, timeStamp, 1).addChunk(fourLetters("FSEQ"), fileSeqBody(77));
        path = folder.file(fileName);
        image.writeTo(path);
        // The start of the second chunk is by definition the end of the first, which is where the
        // file must stand after a read at any level.
        chunkEnd = image.getChunks()[1].offset;
    }

    static constexpr int32_t timeStamp = ResultImage::newYear2012;
    // The file at path lies in this folder, so the folder is held as a member and lives as long as
    // the path is in use.
    TemporaryFolder folder;
    std::string path;
    int64_t chunkEnd = 0;
};

}  // namespace ChunkFixtures

#endif

// Instrument documents written from recording instruments, checked against the schemas and read back.
#include "RecordingInstrument.h"

#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VRawValue.h"
#include "Base/Values/VString.h"
#include "Base/Values/VXYPair.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Instrument/InstrumentReader.h"
#include "Store/Markup/Instrument/XmlInstrumentWriter.h"
#include "Store/Markup/Schemas/SchemaStore.h"

#include "Support/TemporaryFolder.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Whether xmllint finds the file valid against the library's schema of that name.
bool validates(const std::string& file, const char* schemaName)
{
    // The directory and the schema name are joined with nothing between them, so the directory
    // string has to end in a separator.
    const std::string schema = Store::SchemaStore().getDirectory().getString(false) + schemaName;
    // The single quotes keep a path with spaces as one argument. The error stream is discarded, so
    // a failing document shows just as false, without xmllint's reasons.
    const std::string command = "xmllint --noout --schema '" + schema + "' '" + file + "' 2>/dev/null";
    // A shell that cannot find xmllint also gives a nonzero status, so without that tool the
    // expectations fail instead of being skipped.
    return std::system(command.c_str()) == 0;
}

// Reads the document through a recording factory and returns the log of the calls the reader made.
// With a folder given, the log shows file names below it as "<folder>/..."; with an empty one they
// stay whole.
Calls readBack(const std::string& file, const std::string& folder)
{
    // Declared before the factory and the instrument, since both keep a reference to it and are
    // destroyed first.
    Calls calls;
    RecordingInstrumentFactory factory(calls, folder);
    std::unique_ptr<Store::InstrumentReader> reader(
        Store::InstrumentReaderFactory().createFileInstrumentReader(Base::String(file, false), &factory));
    // The instrument read is owned here and dropped on return; the tests compare just the log it
    // left behind.
    std::unique_ptr<Store::Instrument> instrument(reader->read());
    return calls;
}

// The writer gets a plain pointer and the caller keeps the instrument. Exceptions pass through,
// which the test of failed writes relies on.
void write(const std::string& file, Store::Instrument& instrument)
{
    Store::XmlInstrumentWriter(Base::String(file, false), &instrument).write();
}

// An instrument made by the calls a reader makes for the document the writer writes of it, in
// that order; the log holds those calls.
class OrderedInstrument {
public:
    // The steps follow the order of a read, because the log is later compared entry by entry:
    // boards, image sets, devices, parameter sets, then calibration data. Moving a call breaks the
    // comparison even if the document stays the same.
    explicit OrderedInstrument(const std::string& folder) : m_factory(calls, folder)
    {
        // The cast holds because the factory makes recording instruments unless its returnNull is
        // set. The file name starts with the folder, so it is logged as "<folder>/Main.xml", just
        // as when the file is read back with that folder.
        instrument.reset(static_cast<RecordingInstrument*>(
            m_factory.createInstrument(L"Scope", L"1.0", L"AFM", L"Room-temperature \"AFM\"", L"Kestrelle & Co", L"usb",
                                       Base::String(folder + "/Main.xml", false))));
        RecordingInstrument& i = *instrument;
        // Boards are handed out sorted by their numeric type, so 3 is added before 7; the other
        // way round the log would differ from the one read back.
        i.addNewBoard(L"DAC_Board", L"3");
        i.addNewBoard(L"ADC_Board", L"7");
        Store::ImageSet* fast = i.addNewImageSet(L"Fast", L"7", L"1");
        fast->addNewImage(L"a.oif");
        // The ampersand has to be escaped in the document and come back as a plain character.
        fast->addNewImage(L"b&c.oif");
        i.addNewForeignDevice(L"ADC1", L"adc.drv", Store::Instrument::ValueInteger16, -32768, 32767, 1,
                              Store::Instrument::DirectionInput)
            ->addNewExperimentElement(L"Spectroscopy");
        // Bounds of 0 are written and read back as such.
        i.addNewForeignDevice(L"DAC1", L"dac.drv", Store::Instrument::ValueUinteger20, 0, 0, 2,
                              Store::Instrument::DirectionOutputNoRead);
        // The value kind is passed by address and cloned by the device, so a local is enough. The
        // bounds are allocated with new because the device takes them over.
        const Base::Double doubleKind(0.0);
        Store::PhysicalDevice* z =
            i.addNewPhysicalDevice(L"Z", &doubleKind, L"nm", new Base::Double(0.0), new Base::Double(1.5));
        z->setDevice(L"ADC1");
        z->addNewDependentDevice(L"DAC1");
        const Base::Boolean booleanKind(false);
        // The devices from Z to Label cover the combinations of bounds: Z and Big have both, Gate
        // has none, Count a minimum only and Label a maximum only. A null bound has to come back
        // as null, not as a zero value.
        i.addNewPhysicalDevice(L"Gate", &booleanKind, L"1", nullptr, nullptr)->setDevice(L"GateDriver");
        const Base::Integer integerKind(0);
        i.addNewPhysicalDevice(L"Count", &integerKind, L"1", new Base::Integer(-5), nullptr)->setDevice(L"ADC1");
        const Base::VRawValue rawKind(Base::RawValue(int64_t(0)));
        // 9000000000 lies beyond the 32-bit range, whose signed maximum is 2147483647, so a writer
        // or reader that narrowed the bounds would change the log.
        i.addNewPhysicalDevice(L"Big", &rawKind, L"1", new Base::VRawValue(Base::RawValue(int64_t(-9000000000))),
                               new Base::VRawValue(Base::RawValue(int64_t(9000000000))))
            ->setDevice(L"DAC1");
        const Base::VString stringKind(L"");
        i.addNewPhysicalDevice(L"Label", &stringKind, L"1", nullptr, new Base::VString(L"zz"))->setDevice(L"DAC1");

        // Parameter sets are handed out in a map sorted by name, so Cold is added before Warm to
        // match the order in which they are written.
        Store::CalibrationParameterSet* cold = i.addNewParameterSet(L"Cold", L"4 K", L"B");
        // A set that stands directly under the instrument is read back with this call right after
        // it is added and before its conditions. The set Room below, inside calibration data, gets
        // no such call.
        cold->setUnbound();
        addCondition(cold, L"temperature", Base::Double(4.5), L"K");
        Store::CalibrationDeviceParameters* sensitivity = cold->addNewDeviceParameters(L"Z");
        sensitivity->setTransferFunction(L"linear");
        addParameter(sensitivity, L"sensitivity", Base::Double(0.25), L"nm/V");
        i.addNewParameterSet(L"Warm", L"", L"")->setUnbound();

        Store::CalibrationData* scanner = i.addNewCalibrationData(L"Scanner", L"Piezo", L"2");
        Store::CalibrationDeviceParameters* table = scanner->addNewDeviceParameters(L"X");
        table->setDataFormat(L"table");
        // The content mixes a non-ASCII letter, quotes, markup characters and a line break. All of
        // it has to survive encoding and decoding unchanged, including where the encoded text
        // wraps.
        table->setDataContent(L"Kalibrierung µ \"quoted\" & <more>\nsecond line of a text long enough for "
                              L"the encoder to break it into more than one line");
        Store::CalibrationParameterSet* room = scanner->addNewParameterSet(L"Room", L"", L"");
        addCondition(room, L"ready", Base::Boolean(true), L"");
        addCondition(room, L"temperature", Base::Integer(293), L"K");
        scanner->addNewParameterSetRef(L"Shared", L"v");

        // The content is added before the reference is set, because reading such data back ends
        // with the reference call.
        Store::CalibrationData* referenced = i.addNewCalibrationData(L"Referenced", L"Piezo", L"");
        Store::CalibrationDeviceParameters* cubic = referenced->addNewDeviceParameters(L"Y");
        cubic->setTransferFunction(L"cubic");
        addParameter(cubic, L"a3", Base::VRawValue(Base::RawValue(int64_t(-3))), L"1");
        // The less-than sign checks that attribute text is escaped in the companion document too.
        addParameter(cubic, L"label", Base::VString(L"x < y"), L"");
        referenced->setCalibrationReference(Base::String(folder + "/Companion.xml", false));
    }

    // Adds a condition without limits, passing for each limit the value a reader makes when none
    // is written. That value is destroyed on return, so the set must copy what it is given and not
    // keep the pointers.
    static void addCondition(Store::CalibrationParameterSet* set, const wchar_t* name, const Base::Value& value,
                             const wchar_t* unit)
    {
        const std::unique_ptr<Base::Value> none = emptyOf(value);
        set->addNewCondition(name, &value, unit, none.get(), none.get());
    }
    // Does the same for a calibration parameter. The unit comes last here, while addNewCondition
    // takes it before the limits.
    static void addParameter(Store::CalibrationDeviceParameters* block, const wchar_t* name, const Base::Value& value,
                             const wchar_t* unit)
    {
        const std::unique_ptr<Base::Value> none = emptyOf(value);
        block->addNewParameter(name, &value, none.get(), none.get(), unit);
    }
    // What a reader makes for an absent limit of the value's kind.
    static std::unique_ptr<Base::Value> emptyOf(const Base::Value& value)
    {
        // Cloning keeps the type, and the text set afterwards is converted to it. So Integer 293
        // gives Integer 0 and Boolean true gives Boolean false, as the expected logs below show.
        std::unique_ptr<Base::Value> none = value.clone();
        if (value.getTypeCode() == Base::ValueString) {
            none->setValue(L"");
        } else if (value.getTypeCode() == Base::ValueBoolean) {
            none->setValue(L"false");
        } else {
            // The numeric kinds used here share this text: Double 4.5 becomes Double 0, and a raw
            // value becomes a raw zero.
            none->setValue(L"0");
        }
        return none;
    }

    // First of the members, because the instrument and the factory hold references to it: it is
    // built before them and destroyed after them.
    Calls calls;
    // Kept as the recording type, so that tests can reach the finders and the fields that the
    // store's interface does not have.
    std::unique_ptr<RecordingInstrument> instrument;

private:
    RecordingInstrumentFactory m_factory;
};

// The main document, two supplemental documents and a calibration companion pass the schemas and
// read back to the calls that built the instrument.
TEST(InstrumentWriterTest, DocumentsReadBackToTheSameCalls)
{
    TemporaryFolder folder;
    // The reader treats a folder of this name as the place for instrument documents, so the
    // companion lies beside Main.xml. A folder with another name, as in a later test, moves it
    // into a subfolder.
    const std::string instruments = folder.file("Instruments");
    fs::create_directories(instruments);
    OrderedInstrument ordered(instruments);
    RecordingInstrument& instrument = *ordered.instrument;
    // The source fields are assigned directly and leave no entry in the log, so ordered.calls
    // still holds just the building calls. Cold and Warm name the same file and therefore share
    // one supplemental document.
    instrument.findSet(L"Cold")->sourceKind = 3;
    instrument.findSet(L"Cold")->sourceFile = L"SupB.xml";
    instrument.findSet(L"Warm")->sourceKind = 3;
    instrument.findSet(L"Warm")->sourceFile = L"SupB.xml";
    RecordingCalibrationData* scanner = instrument.findCalibrationData(L"Scanner");
    scanner->sourceKind = 3;
    scanner->sourceFile = L"SupA.xml";
    // The flag decides whether a block goes into the supplemental document. X is marked and is
    // expected in SupA.xml; the block Z of Cold is not, so SupB.xml has Cold without it.
    scanner->findBlock(L"X")->supplemental = true;

    // This one call produces four documents: Main.xml, SupA.xml, SupB.xml and Companion.xml.
    write(instruments + "/Main.xml", instrument);
    for (const char* file : {"Main.xml", "SupA.xml", "SupB.xml"}) {
        EXPECT_TRUE(validates(instruments + "/" + file, "VaDU-Instrument.xsd")) << file;
    }
    EXPECT_TRUE(validates(instruments + "/Companion.xml", "VaDU-Calibration.xsd"));
    // Reading the main document alone has to bring in the content of the others. The same folder
    // is passed as at construction, otherwise the createInstrument entries would differ in their
    // file names.
    EXPECT_EQ(readBack(instruments + "/Main.xml", instruments), ordered.calls);

    // Supplemental documents repeat the attributes of the instrument, so their first entries
    // differ in the file name only.
    const std::string header = "createInstrument(Scope, 1.0, AFM, Room-temperature \"AFM\", Kestrelle & Co, usb, ";
    // Supplemental documents hold the sets and data of their file; blocks that are not
    // supplemental stay out of them.
    EXPECT_EQ(readBack(instruments + "/SupA.xml", instruments),
              (Calls{header + "<folder>/SupA.xml)", "addNewCalibrationData(Scanner, Piezo, 2)",
                     "Scanner.addNewDeviceParameters(X)", "X.setDataFormat(table)",
                     "X.setDataContent(Kalibrierung µ \"quoted\" & <more>\nsecond line of a text long enough for the "
                     "encoder to break it into more than one line)",
                     "Scanner.addNewParameterSet(Room, , )",
                     "Room.addNewCondition(ready, Boolean true, , Boolean false, Boolean false)",
                     "Room.addNewCondition(temperature, Integer 293, K, Integer 0, Integer 0)",
                     "Scanner.addNewParameterSetRef(Shared, v)"}));
    // Both sets of the shared file are expected in name order. Cold keeps its condition but lacks
    // device Z and its sensitivity, which stay in the main document.
    EXPECT_EQ(readBack(instruments + "/SupB.xml", instruments),
              (Calls{header + "<folder>/SupB.xml)", "addNewParameterSet(Cold, 4 K, B)", "Cold.setUnbound()",
                     "Cold.addNewCondition(temperature, Double 4.5, K, Double 0, Double 0)",
                     "addNewParameterSet(Warm, , )", "Warm.setUnbound()"}));
}

// The Part's layout cases in one small document: the two-line root, boards by ascending code, a
// self-closing image set and parameter set, an empty device map.
TEST(InstrumentWriterTest, EmptyPartsAreWrittenShort)
{
    TemporaryFolder folder;
    Calls calls;
    // Built without a factory, so no createInstrument entry is logged; this test looks at the text
    // alone. The file name may stay empty because the writer is given its target separately.
    RecordingInstrument instrument(calls, L"S", L"1", L"T", L"", L"", L"", L"");
    // Added as 7 then 3 on purpose: the text below has to list 3 first.
    instrument.addNewBoard(L"B7", L"7");
    instrument.addNewBoard(L"B3", L"3");
    instrument.addNewImageSet(L"I", L"3", L"");
    instrument.addNewParameterSet(L"P", L"", L"");
    write(folder.file("Short.xml"), instrument);
    // The whole file is compared, so line ends, indentation and blank lines count. Empty strings
    // leave no attribute: there is no manufacturer on the root, no ordinal number on the image set
    // and no variant on the parameter set.
    EXPECT_EQ(readTextFile(folder.file("Short.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<Instrument xmlns=\"urn:kestrelle:experiment-documents\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
              " name=\"S\" version=\"1\" type=\"T\">\r\n"
              "\r\n"
              "  <BoardMap>\r\n"
              "    <Board name=\"B3\" type=\"3\"/>\r\n"
              "    <Board name=\"B7\" type=\"7\"/>\r\n"
              "  </BoardMap>\r\n"
              "\r\n"
              "  <ImageSet name=\"I\" boardType=\"3\"/>\r\n"
              "  <DeviceMap/>\r\n"
              "  <ParameterSet name=\"P\"/>\r\n"
              "</Instrument>\r\n");

    // A manufacturer alone is enough to put one more line of attributes on the root. With no
    // boards, sets or devices, the device map is still written, as an empty element.
    RecordingInstrument bare(calls, L"S", L"1", L"T", L"", L"M", L"", L"");
    write(folder.file("Bare.xml"), bare);
    EXPECT_EQ(readTextFile(folder.file("Bare.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<Instrument xmlns=\"urn:kestrelle:experiment-documents\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
              " name=\"S\" version=\"1\" type=\"T\"\r\n"
              " manufacturer=\"M\">\r\n"
              "  <DeviceMap/>\r\n"
              "</Instrument>\r\n");
}

// Devices, data that win over parameters, and a reference that keeps its last piece: its
// calibration document goes where a reader of the instrument document looks for it.
TEST(InstrumentWriterTest, DevicesDataAndReferencesAreLaidOutAsRead)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Out/Main.xml");
    // Only the folder of the main document is created here. The Instruments folder below it, where
    // the companion is expected, has to come from the write.
    fs::create_directories(folder.file("Out"));
    Calls calls;
    RecordingInstrument instrument(calls, L"S", L"1", L"T", L"", L"", L"", L"");
    instrument.addNewForeignDevice(L"F", L"d", Store::Instrument::ValueInteger32, 0, 0, 0,
                                   Store::Instrument::DirectionNone);
    const Base::Double kind(0.0);
    // The cast reaches the field complete, which the store's interface offers only as the query
    // isComplete.
    RecordingPhysicalDevice* device = static_cast<RecordingPhysicalDevice*>(
        instrument.addNewPhysicalDevice(L"P", &kind, L"V", new Base::Double(0.0), new Base::Double(10.0)));
    device->setDevice(L"D");
    // D is already the device itself, so this dependent entry is expected to vanish from the text;
    // E remains as the only DependentDevice.
    device->addNewDependentDevice(L"D");
    device->addNewDependentDevice(L"E");
    // An incomplete device does not stop the write; it adds a warning comment inside the element.
    device->complete = false;
    Store::CalibrationDeviceParameters* both =
        instrument.addNewCalibrationData(L"C", L"T", L"")->addNewDeviceParameters(L"X");
    // This block gets a transfer function and a parameter as well as data. The text below has just
    // the Data element, so neither "ignored" nor the parameter p may appear.
    both->setTransferFunction(L"ignored");
    const Base::Double value(1.0);
    both->addNewParameter(L"p", &value, &value, &value, L"V");
    both->setDataFormat(L"F");
    // The content is written in Base64: the bytes 61 62 63 (hex) of abc split into the six-bit
    // values 24, 22, 9 and 35, which are the letters YWJj.
    both->setDataContent(L"abc");
    Store::CalibrationData* referenced = instrument.addNewCalibrationData(L"R", L"T", L"v");
    Store::CalibrationDeviceParameters* cubic = referenced->addNewDeviceParameters(L"Y");
    cubic->setTransferFunction(L"cubic");
    const Base::Double a3(0.125);
    // The limits are given here as 0.125, yet the companion is expected to hold only the value and
    // the unit.
    cubic->addNewParameter(L"a3", &a3, &a3, &a3, L"1");
    // Only Comp.xml, the part after the last slash, is kept in the written reference.
    referenced->setCalibrationReference(L"x/y/Comp.xml");

    write(file, instrument);
    // Data with a reference keep their name, type and variant here, while their block Y moves to
    // the companion and is absent from this text.
    EXPECT_EQ(readTextFile(file),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<Instrument xmlns=\"urn:kestrelle:experiment-documents\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
              " name=\"S\" version=\"1\" type=\"T\">\r\n"
              "  <DeviceMap>\r\n"
              "    <ForeignDevice name=\"F\" driver=\"d\" alignment=\"integer32\" minimum=\"0\" maximum=\"0\" "
              "resolution=\"0\" direction=\"none\"/>\r\n"
              "    <PhysicalDevice name=\"P\" minimum=\"0\" maximum=\"10\" unit=\"V\" valueType=\"double\">\r\n"
              "      <!-- WARNING: Device is marked as incomplete -->\r\n"
              "      <Device name=\"D\"/>\r\n"
              "      <DependentDevice device=\"E\"/>\r\n"
              "    </PhysicalDevice>\r\n"
              "  </DeviceMap>\r\n"
              "\r\n"
              "  <CalibrationData name=\"C\" type=\"T\">\r\n"
              "    <DeviceParameters device=\"X\">\r\n"
              "      <Data format=\"F\">\r\n"
              "        YWJj\r\n"
              "      </Data>\r\n"
              "    </DeviceParameters>\r\n"
              "\r\n"
              "  </CalibrationData>\r\n"
              "\r\n"
              "  <CalibrationData name=\"R\" type=\"T\" variant=\"v\">\r\n"
              "    <CalibrationReference calibrationURI=\"Comp.xml\"/>\r\n"
              "  </CalibrationData>\r\n"
              "\r\n"
              "</Instrument>\r\n");
    // The folder is no kind folder: the reader looks for a bare reference in "Instruments" inside it.
    const std::string companion = folder.file("Out/Instruments/Comp.xml");
    // The companion has the calibration data as its root element, with name, type and variant
    // repeated, so that it can be validated on its own.
    EXPECT_EQ(readTextFile(companion),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<CalibrationData xmlns=\"urn:kestrelle:experiment-documents\" "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" name=\"R\" type=\"T\" variant=\"v\">\r\n"
              "  <DeviceParameters device=\"Y\">\r\n"
              "    <TransferFunction name=\"cubic\"/>\r\n"
              "    <Parameter name=\"a3\" type=\"double\" value=\"0.125\" unit=\"1\"/>\r\n"
              "  </DeviceParameters>\r\n"
              "\r\n"
              "</CalibrationData>\r\n"
              "\r\n");
    EXPECT_TRUE(validates(file, "VaDU-Instrument.xsd"));
    EXPECT_TRUE(validates(companion, "VaDU-Calibration.xsd"));
    // An empty folder turns off the shortening of file names.
    const Calls back = readBack(file, "");
    // The short reference Comp.xml comes back as the full path of the file that was found. It is
    // the last call because R is the last data in the document and the reference ends its part.
    EXPECT_EQ(back.back(), "R.setCalibrationReference(" + companion + ")");
}

// The schema requires the format of data: data read with an empty one are written with it, and read back.
TEST(InstrumentWriterTest, DataWithAnEmptyFormatReadBack)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Instruments/Main.xml");
    fs::create_directories(folder.file("Instruments"));
    Calls calls;
    RecordingInstrument instrument(calls, L"S", L"1", L"T", L"", L"", L"", L"");
    Store::CalibrationDeviceParameters* block =
        instrument.addNewCalibrationData(L"C", L"T", L"")->addNewDeviceParameters(L"X");
    // An empty format still has to appear as an attribute, unlike an empty variant, which is left
    // out.
    block->setDataFormat(L"");
    block->setDataContent(L"abc");

    write(file, instrument);
    // Only the fragment around the data is checked, but its indentation and line ends count.
    EXPECT_NE(readTextFile(file).find("      <Data format=\"\">\r\n        YWJj\r\n"), std::string::npos);
    EXPECT_TRUE(validates(file, "VaDU-Instrument.xsd"));
    const Calls back = readBack(file, "");
    // X is the last block of the document, so its two calls are the last two entries; the entries
    // before them are of no interest here.
    EXPECT_EQ(std::vector<std::string>(back.end() - 2, back.end()),
              (Calls{"X.setDataFormat()", "X.setDataContent(abc)"}));
}

// Doubles that are no finite number, in conditions, calibration parameters and device bounds, are
// written in words their readers take and read back as they were; finite ones keep their text.
TEST(InstrumentWriterTest, DoublesThatAreNoFiniteNumberReadBack)
{
    TemporaryFolder folder;
    const std::string instruments = folder.file("Instruments");
    fs::create_directories(instruments);
    const std::string file = instruments + "/Main.xml";
    Calls calls;
    // The instrument is made by a factory with the same folder as the later read, so the creation
    // entry matches too and the logs can be compared whole.
    RecordingInstrumentFactory factory(calls, instruments);
    std::unique_ptr<RecordingInstrument> instrument(static_cast<RecordingInstrument*>(
        factory.createInstrument(L"S", L"1", L"T", L"", L"", L"", Base::String(file, false))));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const Base::Double kind(0.0);
    // Negative infinity and NaN serve as bounds here, so the device attributes are tested along
    // with the conditions and parameters.
    instrument->addNewPhysicalDevice(L"Z", &kind, L"nm", new Base::Double(-infinity), new Base::Double(nan))
        ->setDevice(L"ADC");
    Store::CalibrationParameterSet* set = instrument->addNewParameterSet(L"P", L"", L"");
    set->setUnbound();
    // The limits are zero because that is what a reader makes for absent limits of a double.
    const Base::Double zero(0.0);
    // The three special values, then a finite one to show that ordinary numbers keep their usual
    // text. The names below pair with these by index, and the loop count has to match both arrays.
    const Base::Double conditions[] = {Base::Double(nan), Base::Double(infinity), Base::Double(-infinity),
                                       Base::Double(-1.5)};
    const wchar_t* const names[] = {L"a", L"b", L"c", L"d"};
    for (size_t index = 0; index < 4; ++index) {
        set->addNewCondition(names[index], &conditions[index], L"K", &zero, &zero);
    }
    Store::CalibrationDeviceParameters* block =
        instrument->addNewCalibrationData(L"C", L"T", L"")->addNewDeviceParameters(L"X");
    block->setTransferFunction(L"linear");
    // Uses the NaN at index 0 again, this time through the path for calibration parameters.
    block->addNewParameter(L"gain", &conditions[0], &zero, &zero, L"V");

    write(file, *instrument);
    const std::string document = readTextFile(file);
    // NaN, INF and -INF are the spellings XML Schema accepts for its double type, so the document
    // can pass the validation below as well.
    for (const char* text :
         {"minimum=\"-INF\" maximum=\"NaN\"", "name=\"a\" type=\"double\" value=\"NaN\"",
          "name=\"b\" type=\"double\" value=\"INF\"", "name=\"c\" type=\"double\" value=\"-INF\"",
          "name=\"d\" type=\"double\" value=\"-1.5\"", "name=\"gain\" type=\"double\" value=\"NaN\""}) {
        EXPECT_NE(document.find(text), std::string::npos) << text;
    }
    EXPECT_TRUE(validates(file, "VaDU-Instrument.xsd"));
    // The logs hold text, so NaN entries compare as equal here, which the numbers themselves would
    // not.
    EXPECT_EQ(readBack(file, instruments), calls);
}

// A write that fails leaves every document old or complete, never cut short.
TEST(InstrumentWriterTest, FailedWritesLeaveTheOldDocuments)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Main.xml");
    // Gives the target a known content, so that a partial or premature replacement would show.
    writeTextFile(file, "old content");
    Calls calls;
    RecordingInstrument instrument(calls, L"S", L"1", L"T", L"", L"", L"", L"");
    Store::CalibrationDeviceParameters* block =
        instrument.addNewCalibrationData(L"C", L"T", L"")->addNewDeviceParameters(L"X");
    block->setTransferFunction(L"f");
    // A value kind that no calibration type word stands for.
    const Base::VXYPair pair(Base::XYPair(1.0, 2.0));
    block->addNewParameter(L"p", &pair, &pair, &pair, L"");
    // The failure comes from a value deep inside the document, so the writer may already have
    // produced text by the time it is thrown.
    EXPECT_THROW(write(file, instrument), Base::NotImplementedException);
    EXPECT_EQ(readTextFile(file), "old content");
    // Exactly one directory entry may remain, the old document; a temporary file left behind by
    // the failed write would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);

    // The second failure concerns where a supplemental file would go, not a value. The name climbs
    // out of the folder with "..", and the write is refused as a whole.
    RecordingInstrument leaving(calls, L"S", L"1", L"T", L"", L"", L"", L"");
    RecordingParameterSet* set = static_cast<RecordingParameterSet*>(leaving.addNewParameterSet(L"P", L"", L""));
    set->sourceKind = 3;
    set->sourceFile = L"../Elsewhere.xml";
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] { write(file, leaving); })).getString(false),
              "Supplemental file >../Elsewhere.xml< of XML file " + file +
                  " does not lie in the document's folder or below it");
    // The main document stays untouched although only the supplemental one was at fault.
    EXPECT_EQ(readTextFile(file), "old content");

    // The folder of the main document is not created by the writer. The expected message ends with
    // the system's own text for a missing path.
    const std::string missing = folder.file("Missing/Main.xml");
    RecordingInstrument plain(calls, L"S", L"1", L"T", L"", L"", L"", L"");
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] { write(missing, plain); })).getString(false),
              "Cannot create file >" + missing + "<: No such file or directory");
}

}  // namespace

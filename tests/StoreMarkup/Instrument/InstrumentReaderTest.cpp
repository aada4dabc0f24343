// Instrument documents read into instruments that write down every call.
#include "RecordingInstrument.h"

#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Instrument/InstrumentCalibrationInfo.h"
#include "Store/Markup/Instrument/InstrumentNode.h"
#include "Store/Markup/Instrument/InstrumentReader.h"
#include "Store/Markup/Instrument/InstrumentWriter.h"
#include "Store/Markup/Instrument/XmlInstrumentInfo.h"
#include "Store/Markup/Instrument/XmlInstrumentReader.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <xercesc/dom/DOM.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// Puts the attributes into the root's start tag and the content between its tags. The namespace is
// declared as the default one, so elements in the content belong to it without a prefix.
std::string instrumentDocument(const std::string& attributes, const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Instrument xmlns=\"urn:kestrelle:experiment-documents\" " +
        attributes + ">\n" + content + "\n</Instrument>\n";
}

// Calls and instrument are returned together. Members are destroyed in reverse order, so the
// instrument goes before the list that its factory was given to write into.
struct ReadResult {
    Calls calls;
    std::unique_ptr<Store::Instrument> instrument;
};

// The folder is what the recorded createInstrument call shows as "<folder>", which keeps the
// expected lists free of the temporary path. With nullInstrument the factory answers
// createInstrument with null.
ReadResult readInstrument(const std::string& path, const std::string& folder, bool nullInstrument = false)
{
    ReadResult result;
    RecordingInstrumentFactory factory(result.calls, folder);
    factory.returnNull = nullInstrument;
    std::unique_ptr<Store::InstrumentReader> reader(
        Store::InstrumentReaderFactory().createFileInstrumentReader(Base::String(path, false), &factory));
    // The reader returns a bare pointer, which the result takes over. It may be null, so callers
    // check it before use.
    result.instrument.reset(reader->read());
    return result;
}

// Board map, image sets, interleaved devices, parameter sets and calibration data, one held by
// reference, in document order; setUnbound after each instrument-level set.
TEST(InstrumentReaderTest, EveryPartIsHandedOverInDocumentOrder)
{
    // The complete folder is copied, since Instrument.xml refers to Calibration.xml beside it and
    // both have to be found from the copy.
    TemporaryFolder folder;
    fs::copy(testDataPath("StoreMarkup/Instrument"), folder.path(), fs::copy_options::recursive);
    const std::string file = folder.file("Instruments/Instrument.xml");
    LogCapture capture;
    // The level has to be lowered before reading, because the traced lines checked at the end are
    // written while the document is read.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    const ReadResult result = readInstrument(file, folder.path().string());
    ASSERT_NE(result.instrument, nullptr);
    // Devices are passed by name, so Z can name DAC1 as a dependent device before DAC1 is added.
    // Missing limits arrive as null, as for Gate, and missing texts as empty. The referenced
    // calibration data hands over its device parameters first and its reference last, with the
    // full path. Parameter sets inside calibration data get no setUnbound.
    EXPECT_EQ(result.calls,
              (Calls{
                  "createInstrument(Microscope One, 3.2, STM, Low-temperature STM, Kestrelle Instruments, "
                  "tcp://controller:7000, <folder>/Instruments/Instrument.xml)",
                  "addNewBoard(ADC_Board, 7)",
                  "addNewBoard(DAC_Board, 3)",
                  "addNewImageSet(Fast, 7, 1)",
                  "Fast.addNewImage(fast_a.oif)",
                  "Fast.addNewImage(fast_b.oif)",
                  "addNewImageSet(Slow, 3, )",
                  "Slow.addNewImage(slow.oif)",
                  "addNewForeignDevice(ADC1, adc.drv, 10, -32768, 32767, 1, 0)",
                  "ADC1.addNewExperimentElement(Spectroscopy)",
                  "ADC1.addNewExperimentElement(Topography)",
                  "addNewPhysicalDevice(Z, Double 0, nm, Double -1.5, Double 1.5)",
                  "Z.setDevice(ADC1)",
                  "Z.addNewDependentDevice(ADC1)",
                  "Z.addNewDependentDevice(DAC1)",
                  "addNewForeignDevice(DAC1, dac.drv, 13, 0, 1048575, 2, 2)",
                  "addNewPhysicalDevice(Gate, Boolean false, 1, null, null)",
                  "Gate.setDevice(GateDriver)",
                  "addNewParameterSet(Cold, 4 K, B)",
                  "Cold.setUnbound()",
                  "Cold.addNewCondition(temperature, Double 4.5, K, Double 0, Double 0)",
                  "Cold.addNewDeviceParameters(Z)",
                  "Z.setTransferFunction(linear)",
                  "Z.addNewParameter(sensitivity, Double 0.25, Double 0, Double 0, nm/V)",
                  "addNewParameterSet(Warm, , )",
                  "Warm.setUnbound()",
                  "addNewCalibrationData(Scanner, Piezo, 2)",
                  "Scanner.addNewDeviceParameters(X)",
                  "X.setDataFormat(table)",
                  "X.setDataContent(Kalibrierung µ)",
                  "Scanner.addNewParameterSet(Room, , )",
                  "Room.addNewCondition(temperature, Integer 293, K, Integer 0, Integer 0)",
                  "addNewCalibrationData(Referenced, Piezo, )",
                  "Referenced.addNewDeviceParameters(Y)",
                  "Y.setTransferFunction(cubic)",
                  "Y.addNewParameter(a3, Double 0.125, Double 0, Double 0, 1)",
                  "Referenced.setCalibrationReference(" + folder.file("Instruments/Calibration.xml") + ")",
              }));
    const std::vector<std::string> traced = capture.getTraceMessages(Base::Info);
    // Asserted because the range below reaches up to entry 11; with fewer lines its iterators
    // would run past the end.
    ASSERT_GE(traced.size(), 11u);
    EXPECT_EQ(traced[0], "XIR:  PARSING -> " + file);
    // Compares the seven entries 4 to 10. Entries 1 to 3 are passed over, so their text is not
    // fixed by this test.
    EXPECT_EQ(
        Calls(traced.begin() + 4, traced.begin() + 11),
        (Calls{"XIR:  >Instrument<", "XIR:    name = Microscope One", "XIR:    version = 3.2", "XIR:    type = STM",
               "XIP:    description = Low-temperature STM", "XIP:    manufacturer = Kestrelle Instruments",
               "XIP:    communication links = tcp://controller:7000"}));
    // Searched for anywhere in the list, so its position among the traced lines does not matter.
    EXPECT_THAT(traced, ::testing::Contains("BIC:    alignment = integer16"));
}

TEST(InstrumentReaderTest, ANullInstrumentEndsTheRead)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Bare.xml");
    // The document does contain a board, so a read that went on after the null instrument would
    // have something to hand over.
    writeTextFile(file,
                  instrumentDocument("name=\"N\" version=\"1\" type=\"T\"",
                                     "<BoardMap><Board name=\"B\" type=\"1\"/></BoardMap>"));
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    const ReadResult result = readInstrument(file, folder.path().string(), true);
    EXPECT_EQ(result.instrument, nullptr);
    // The call that returned null is the last one: addNewBoard does not follow, and read passes
    // the null on without throwing.
    EXPECT_EQ(result.calls, (Calls{"createInstrument(N, 1, T, , , , <folder>/Bare.xml)"}));
    // Without description, manufacturer and communication there are no "XIP:" lines.
    for (const std::string& line : capture.getTraceMessages()) {
        // A search backwards from position 0 can match at the start or not at all, so a result
        // other than 0 means that the line does not begin with the prefix.
        EXPECT_NE(line.rfind("XIP:", 0), 0u) << line;
        EXPECT_NE(line.rfind("BIC:", 0), 0u) << line;
    }
}

TEST(InstrumentReaderTest, ABareFileNameIsReadFromTheInstrumentsFolder)
{
    // The document goes into the user data folder of the test environment and not into a temporary
    // one, because a name without a directory is looked up in the Instruments folder there.
    const std::string folder = DocumentTestEnvironment::getUserDataFolder() + "/Instruments";
    writeTextFile(folder + "/BareInstrument.xml", instrumentDocument("name=\"N\" version=\"1\" type=\"T\"", ""));
    Calls calls;
    RecordingInstrumentFactory factory(calls, folder);
    Store::XmlInstrumentReader reader(L"BareInstrument.xml", &factory);
    // The info does not exist until read has run, so code that asks the reader for it has to
    // expect null before that.
    EXPECT_EQ(reader.getXmlInstrumentInfo(), nullptr);
    std::unique_ptr<Store::Instrument> instrument(reader.read());
    EXPECT_EQ(calls, (Calls{"createInstrument(N, 1, T, , , , <folder>/BareInstrument.xml)"}));
    // The reader keeps the name as it was given. The resolved place is found in the info's
    // directory, which ends with a slash.
    EXPECT_EQ(reader.getFileName(), Base::String(L"BareInstrument.xml"));
    EXPECT_EQ(reader.getInstrumentFactory(), &factory);
    ASSERT_NE(reader.getXmlInstrumentInfo(), nullptr);
    EXPECT_EQ(reader.getXmlInstrumentInfo()->getDirectory().getString(false), folder + "/");
}

// Documents that validate but that the commands refuse; the instrument made is deleted.
TEST(InstrumentReaderTest, RefusedDocumentsLeaveNoInstrument)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Refused.xml");
    // These root attributes are complete, so in the cases that use them the refusal comes from the
    // content.
    const std::string root = "name=\"N\" version=\"1\" type=\"T\"";
    struct Case {
        std::string document, failure;
    };
    // In the first case the value type differs from the accepted "double" by its capital letter
    // alone, and in the second the unit is empty. Device and DependentDevice are then made the
    // root element, so no PhysicalDevice encloses them.
    const std::vector<Case> cases{
        {instrumentDocument(root,
                            "<DeviceMap><PhysicalDevice name=\"P\" unit=\"V\" valueType=\"Double\">"
                            "<Device name=\"D\"/></PhysicalDevice></DeviceMap>"),
         "Tag >PhysicalDevice< in XML file " + file + " has invalid attribute valueType = >Double<"},
        {instrumentDocument(root,
                            "<DeviceMap><PhysicalDevice name=\"P\" unit=\"\" valueType=\"double\">"
                            "<Device name=\"D\"/></PhysicalDevice></DeviceMap>"),
         "Tag >PhysicalDevice< in XML file " + file + " has no, empty, or wrong attribute unit"},
        {"<?xml version=\"1.0\"?>\n<Device xmlns=\"urn:kestrelle:experiment-documents\" name=\"D\"/>\n",
         "Tag >Device< in XML file " + file + " has no physical device to belong to"},
        {"<?xml version=\"1.0\"?>\n<DependentDevice xmlns=\"urn:kestrelle:experiment-documents\" device=\"D\"/>\n",
         "Tag >DependentDevice< in XML file " + file + " has no physical device to belong to"},
        {instrumentDocument(root,
                            "<ParameterSet name=\"S\"><Condition name=\"c\" type=\"double\" value=\"1\" "
                            "unit=\"\"/><DeviceParameters device=\"\"><TransferFunction name=\"f\"/>"
                            "</DeviceParameters></ParameterSet>"),
         "Tag >DeviceParameters< in XML file  has no, empty, or wrong attribute device"},
    };
    // The same path is written again for every case, so the messages can quote one file name.
    for (const Case& c : cases) {
        writeTextFile(file, c.document);
        EXPECT_EQ(
            Base::String(thrownMessage<Store::StoreException>([&] { readInstrument(file, ""); })).getString(false),
            c.failure);
        // By now the exception has left readInstrument, so a count of 0 means that an instrument
        // made before the refusal was deleted on the way out.
        EXPECT_EQ(RecordingInstrument::alive(), 0);
    }
    // The schema takes 64-bit bounds; the device takes 32 bits.
    writeTextFile(file,
                  instrumentDocument(root,
                                     "<DeviceMap><ForeignDevice name=\"F\" driver=\"d\" alignment=\"ref\" "
                                     "minimum=\"0\" maximum=\"4294967296\" resolution=\"1\" "
                                     "direction=\"input\"/></DeviceMap>"));
    // 4294967296 is 2^32 and does not fit 32 bits. The error comes from converting the text to a
    // number, so it is a ValueException and not the StoreException of the cases above, yet the
    // instrument must be deleted here too.
    EXPECT_EQ(thrownMessage<Base::ValueException>([&] { readInstrument(file, ""); }),
              L"Failed to initialise Integer value object: >4294967296< is not an integer value representation");
    EXPECT_EQ(RecordingInstrument::alive(), 0);

    writeTextFile(file, instrumentDocument(root, "<BoardMap/>"));
    Calls calls;
    RecordingInstrumentFactory factory(calls, "");
    // An empty board map already fails while the document is being parsed, with an exception type
    // of its own. The factory has not been asked for an instrument at that point, so the list of
    // calls stays empty.
    EXPECT_THROW(Store::XmlInstrumentReader(Base::String(file, false), &factory).read(), Store::XmlReadException);
    EXPECT_TRUE(calls.empty());
}

TEST(InstrumentReaderTest, AMissingFileIsNamedWithTheFamilysText)
{
    TemporaryFolder folder;
    const std::string path = folder.file("absent.xml");
    LogCapture capture;
    // The exception carries the system's reason in brackets, while the error log gets a different
    // sentence without it. Both are fixed here, and the capture has to exist before the read.
    EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] { readInstrument(path, ""); })).getString(false),
              "File not found: " + path + " (No such file or directory)");
    EXPECT_EQ(capture.getErrlogMessages(Base::Error),
              (std::vector<std::string>{"instrument definition file not found " + path}));
}

// Lets u"" texts be passed to Xerces, whose characters are also 16 bits wide but may be a
// different type. The pointer is valid as long as the string is, so a call with a literal must use
// the result within the same full expression.
const XMLCh* xml(const std::u16string& text)
{
    return reinterpret_cast<const XMLCh*>(text.c_str());
}

// A foreign device without resolution (kept out of files by the schema): the attributes are read in
// order and the missing one ends the read before anything is added.
TEST(InstrumentReaderTest, AForeignDeviceWithoutResolutionIsRefused)
{
    // Xerces has to be initialised before its DOM classes are used, so this object comes first and
    // stays until the document has been released.
    Store::XmlPlatform platform;
    xercesc::DOMDocument* document =
        xercesc::DOMImplementationRegistry::getDOMImplementation(xml(u"Core"))->createDocument();
    xercesc::DOMElement* device = document->createElement(xml(u"ForeignDevice"));
    document->appendChild(device);
    // Direction is present although it would be read after resolution, so the missing resolution
    // is the one thing left to complain about.
    for (const auto& attribute : std::vector<std::pair<std::u16string, std::u16string>>{{u"name", u"F"},
                                                                                        {u"driver", u"d"},
                                                                                        {u"alignment", u"double"},
                                                                                        {u"minimum", u"0"},
                                                                                        {u"maximum", u"9"},
                                                                                        {u"direction", u"output"}}) {
        device->setAttribute(xml(attribute.first), xml(attribute.second));
    }
    Calls calls;
    RecordingInstrument instrument(calls, L"I", L"", L"", L"", L"", L"", L"");
    // The name given here is the one the message quotes; no file is opened for it.
    Store::InstrumentNode node(device, Store::XmlInstrumentInfo(&instrument, L"doc.xml", L"", nullptr));
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { node.visit(); }),
              L"Tag >ForeignDevice< in XML file doc.xml has no, empty, or wrong attribute resolution");
    EXPECT_TRUE(calls.empty());
    // The document created above belongs to the caller. Releasing it frees the device element too,
    // so device must not be used after this.
    document->release();
}

TEST(InstrumentReaderTest, FactoriesRefuseMissingArguments)
{
    // The factory is expected to throw, so delete is not reached. If it did return a reader,
    // delete would free it and the test would fail without a leak.
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [] { delete Store::InstrumentReaderFactory().createFileInstrumentReader(L"a.xml", nullptr); }),
              L"NO Factory given at creation of InstrumentReader");
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [] { delete Store::InstrumentWriterFactory().createFileInstrumentWriter(L"a.xml", nullptr); }),
              L"Error in InstrumentWriter: No instrument!");
    Calls calls;
    RecordingInstrument instrument(calls, L"I", L"", L"", L"", L"", L"", L"");
    // The writer is created but write is not called, so neither the file nor its folder has to
    // exist.
    std::unique_ptr<Store::InstrumentWriter> writer(
        Store::InstrumentWriterFactory().createFileInstrumentWriter(L"sub/a.xml", &instrument));
    Base::String name;
    // The getter fills the string it is given and returns a reference to that same string;
    // comparing the addresses shows that it is not another object.
    EXPECT_EQ(&writer->getFileName(name), &name);
    EXPECT_EQ(name, Base::String(L"sub/a.xml"));
    EXPECT_EQ(writer->getInstrument(), &instrument);
}

TEST(InstrumentCalibrationInfoTest, StartsEmptyAndCopiesEveryText)
{
    Store::InstrumentCalibrationInfo info;
    // Joining the four texts checks them in one step, since the result is empty only if each of
    // them is.
    EXPECT_EQ(info.dataSet + info.parameterSet + info.dataSetVariant + info.parameterSetVariant, Base::String());
    Store::InstrumentCalibrationInfo source;
    source.dataSet = L"a";
    source.parameterSet = L"b";
    source.dataSetVariant = L"c";
    source.parameterSetVariant = L"d";
    info = source;
    // The four letters differ, so a field that was skipped or exchanged with another in the
    // assignment would give something other than "abcd".
    EXPECT_EQ(info.dataSet + info.parameterSet + info.dataSetVariant + info.parameterSetVariant, Base::String(L"abcd"));
    const Store::InstrumentCalibrationInfo copy(source);
    // Copy construction is a separate path from the assignment above, and it is checked by the
    // last field set.
    EXPECT_EQ(copy.parameterSetVariant, Base::String(L"d"));
}

}  // namespace

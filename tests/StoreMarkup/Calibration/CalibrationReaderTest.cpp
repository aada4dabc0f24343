// Calibration documents read into calibration data that write down every call.
#include "Store/Markup/Calibration/CalibrationDataReader.h"
#include "Store/Markup/Calibration/XmlCalibrationDataReader.h"
#include "Store/Markup/Core/StoreException.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/RecordingCalibration.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

using Calls = std::vector<std::string>;
namespace fs = std::filesystem;

// The calibration fixtures, copied to a folder of their own (a reference resolves into the
// "Instruments" folder beside the referring document).
class CalibrationFixture {
public:
    CalibrationFixture()
    {
        // Copies recursively because the documents lie in the "Instruments" subfolder, where path
        // looks for them.
        fs::copy(testDataPath("StoreMarkup/Calibration"), m_folder.path(), fs::copy_options::recursive);
    }
    // Puts the path together without checking that the file exists. The fixture must stay alive
    // while the path is in use.
    std::string path(const std::string& name) const { return m_folder.file("Instruments/" + name); }

private:
    TemporaryFolder m_folder;
};

// Reads one document with a new reader from the factory and returns the calls it caused, in order.
// The recorder writes into the local list, which is complete once read returns.
Calls readCalibration(const std::string& path)
{
    Calls calls;
    RecordingCalibrationData data(calls, L"calibration");
    std::unique_ptr<Store::CalibrationDataReader> reader(
        Store::CalibrationDataReaderFactory().createFileCalibrationDataReader());
    // Also checks that read hands back the very object it was given to fill.
    EXPECT_EQ(reader->read(Base::String(path, false), &data), &data);
    return calls;
}

std::string calibrationDocument(const std::string& content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<CalibrationData xmlns=\"urn:kestrelle:experiment-documents\" name=\"N\" type=\"T\">\n" +
        content + "\n</CalibrationData>\n";
}

// Shared by the test that reads Example.xml directly and the one that reaches it through a
// reference. Conditions and parameters without limits would show zeros; here the upper limits are
// given.
const Calls workedExample{
    "calibration.addNewDeviceParameters(d)",
    "d.setTransferFunction(f)",
    "d.addNewParameter(gain, Double 2.5, Double 0, Double 10, V)",
    "calibration.addNewParameterSet(s, , )",
    "s.addNewCondition(t, Integer 20, C, Integer 0, Integer 100)",
    "s.addNewDeviceParameters(e)",
    "e.setDataFormat(F)",
    "e.setDataContent(abc)",
};

// The list is compared as a whole, so a missing, extra or reordered call fails the test.
TEST(CalibrationReaderTest, WorkedExampleGivesItsCallsInOrder)
{
    CalibrationFixture fixture;
    EXPECT_EQ(readCalibration(fixture.path("Example.xml")), workedExample);
}

// A reference fills the same model from the referenced document, then names its completed path.
TEST(CalibrationReaderTest, AReferenceIsReadIntoTheSameModel)
{
    CalibrationFixture fixture;
    LogCapture capture;
    // The level has to be set before the read, since the traces are compared below.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    Calls expected = workedExample;
    // The reference comes after the calls of the referenced document, and it is the full path, not
    // the "Example.xml" written in the attribute.
    expected.push_back("calibration.setCalibrationReference(" + fixture.path("Example.xml") + ")");
    EXPECT_EQ(readCalibration(fixture.path("Referring.xml")), expected);
    const std::vector<std::string> traced = capture.getTraceMessages(Base::Info);
    // Ends the test here if nothing was traced, because front and back must not be called on an
    // empty vector.
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(), "XCDR: PARSING -> " + fixture.path("Referring.xml"));
    EXPECT_THAT(traced, ::testing::Contains("BCDC:   calibrationURI = Example.xml"));
    // After the referenced document is done, the reader goes back to the referring one and says
    // so.
    EXPECT_EQ(traced.back(), "BCDC: Continue parsing -> " + fixture.path("Referring.xml"));
}

// Every value kind, absent limits, data cut at a zero byte or with a piece that is no Base64.
TEST(CalibrationReaderTest, ValuesAndDataAreMadeByTheirType)
{
    CalibrationFixture fixture;
    LogCapture capture;
    capture.setLevel(Base::Errlog, L"Store", Base::Warning);
    // Absent limits take the zero of the value's type: count has a lower limit of 1 and no upper
    // one, giving Integer 1 and Integer 0. A string has empty limits and a boolean false ones. A
    // missing data format is passed on as an empty text, and a parameter set that is a reference
    // arrives through addNewParameterSetRef with no addNewParameterSet call.
    EXPECT_EQ(readCalibration(fixture.path("Values.xml")),
              (Calls{
                  "calibration.addNewDeviceParameters(kinds)",
                  "kinds.setTransferFunction(linear)",
                  "kinds.addNewParameter(flag, Boolean true, Boolean false, Boolean false, )",
                  "kinds.addNewParameter(count, Integer 7, Integer 1, Integer 0, 1)",
                  "kinds.addNewParameter(big, RawValue -9000000000, RawValue 0, RawValue 9000000000, 1)",
                  "kinds.addNewParameter(huge, RawValue 18, RawValue 0, RawValue 0, 1)",
                  "kinds.addNewParameter(label, String x & y, String , String , )",
                  "kinds.addNewParameter(link, String kinds.count, String , String , )",
                  "kinds.addNewParameter(scale, Double 250, Double 0, Double 0, m)",
                  "calibration.addNewDeviceParameters(zero)",
                  "zero.setDataFormat(raw)",
                  "zero.setDataContent(ab)",
                  "calibration.addNewDeviceParameters(broken)",
                  "broken.setDataFormat(raw)",
                  "broken.setDataContent(abc)",
                  "calibration.addNewDeviceParameters(text)",
                  "text.setDataFormat()",
                  "text.setDataContent(Kalibrierung µ)",
                  "calibration.addNewParameterSet(warm, Warm start, B)",
                  "warm.addNewCondition(ready, Boolean false, , Boolean false, Boolean false)",
                  "calibration.addNewParameterSetRef(cold, C)",
              }));
    // Exactly one warning is expected: the piece that is no Base64 is reported, while the cut at a
    // zero byte passes without one.
    EXPECT_EQ(capture.getErrlogMessages(Base::Warning),
              (std::vector<std::string>{"Tag >Data< in XML file " + fixture.path("Values.xml") +
                                        " holds text that is no Base64: it is left out"}));
}

// A name without a folder is looked up below the user data folder, so the test writes its document
// there and not into a temporary folder.
TEST(CalibrationReaderTest, ABareFileNameIsReadFromTheInstrumentsFolder)
{
    const std::string folder = DocumentTestEnvironment::getUserDataFolder() + "/Instruments";
    writeTextFile(
        folder + "/BareCalibration.xml",
        calibrationDocument("<DeviceParameters device=\"d\"><TransferFunction name=\"f\"/></DeviceParameters>"));
    Calls calls;
    RecordingCalibrationData data(calls, L"calibration");
    Store::XmlCalibrationDataReader reader;
    // There is no record before the first read; it is made by read and stays available afterwards.
    EXPECT_EQ(reader.getInfo(), nullptr);
    reader.read(L"BareCalibration.xml", &data);
    EXPECT_EQ(calls, (Calls{"calibration.addNewDeviceParameters(d)", "d.setTransferFunction(f)"}));
    // Stops the test on null, as the next lines go through the pointer.
    ASSERT_NE(reader.getInfo(), nullptr);
    EXPECT_EQ(reader.getInfo()->getFileName().getString(false), folder + "/BareCalibration.xml");
    // The directory keeps its closing slash, so a file name can be appended to it directly.
    EXPECT_EQ(reader.getInfo()->directory.getString(false), folder + "/");
}

// References that lead back or out of the folder are refused before the referenced document is
// opened, naming the document and the reference.
TEST(CalibrationReaderTest, ReferencesAreCheckedBeforeTheyAreOpened)
{
    TemporaryFolder folder;
    const std::string instruments = folder.file("Instruments/");
    // Writes a document whose sole content is one reference. Both files of a loop can be made in
    // turn, since the target need not exist when its name is written.
    const auto referring = [&](const std::string& name, const std::string& reference) {
        writeTextFile(instruments + name,
                      calibrationDocument("<CalibrationReference calibrationURI=\"" + reference + "\"/>"));
        return instruments + name;
    };
    referring("Self.xml", "Self.xml");
    referring("A.xml", "B.xml");
    referring("B.xml", "A.xml");
    referring("Up.xml", "../Outside.xml");
    // This file exists and has a proper root, so the expected failure comes from the folder check
    // and not from a missing file.
    writeTextFile(folder.file("Outside.xml"), calibrationDocument(""));
    struct Case {
        std::string start, document, reference, failure;
    };
    // The document named is the one that holds the refused reference, not the one the read began
    // with. Starting at A.xml, its reference to B.xml is followed, and B.xml then points back to
    // A.xml, which is still being read, so the message names B.xml.
    const std::vector<Case> cases{
        {"Self.xml", "Self.xml", "Self.xml", " leads back to a document that is being read"},
        {"A.xml", "B.xml", "A.xml", " leads back to a document that is being read"},
        {"Up.xml", "Up.xml", "../Outside.xml", " leads out of the document's folder"},
    };
    for (const Case& c : cases) {
        Calls calls;
        RecordingCalibrationData data(calls, L"calibration");
        EXPECT_EQ(Base::String(thrownMessage<Store::StoreException>([&] {
                      // Each case uses a new reader, so documents noted as being read in one case
                      // cannot affect the next.
                      Store::XmlCalibrationDataReader().read(Base::String(instruments + c.start, false), &data);
                  })).getString(false),
                  "Reference >" + c.reference + "< in XML file " + instruments + c.document + c.failure)
            << c.start;
        // The documents hold nothing but references, so a refused one must leave no call behind,
        // not even setCalibrationReference.
        EXPECT_TRUE(calls.empty()) << c.start;
    }
}

// The failure shows twice: as an exception with the system's reason and as an entry in the error
// log.
TEST(CalibrationReaderTest, AMissingFileIsNamedWithTheFamilysText)
{
    TemporaryFolder folder;
    const Base::String path(folder.file("absent.xml"), false);
    LogCapture capture;
    Calls calls;
    RecordingCalibrationData data(calls, L"calibration");
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { Store::XmlCalibrationDataReader().read(path, &data); }),
              L"File not found: " + path + L" (No such file or directory)");
    EXPECT_EQ(capture.getErrlogMessages(Base::Error),
              (std::vector<std::string>{"project  definition file not found " + path.getString(false)}));
}

// The message must give the place of the error, and the model must stay untouched.
TEST(CalibrationReaderTest, AnInvalidDocumentReachesNoModel)
{
    TemporaryFolder folder;
    const std::string file = folder.file("Invalid.xml");
    writeTextFile(file, calibrationDocument("<ParameterSet name=\"s\"/>\n<DeviceParameters device=\"d\"/>"));
    Calls calls;
    RecordingCalibrationData data(calls, L"calibration");
    const std::wstring message = thrownMessage<Store::XmlReadException>(
        [&] { Store::XmlCalibrationDataReader().read(Base::String(file, false), &data); });
    // Searching backwards from position 0 can match just at the start, so this tests the beginning
    // of the message. The column and the parser's own words after it are left open.
    EXPECT_EQ(message.rfind(L"XML file " + Base::String(file, false) + L", line 4, column ", 0), 0u)
        << Base::String(message).getString(false);
    EXPECT_TRUE(calls.empty());
}

}  // namespace

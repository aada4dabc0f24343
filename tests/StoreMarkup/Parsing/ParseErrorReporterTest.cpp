// The error handler of every parse: the first error ends the parse, warnings are dropped.
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"
#include "Store/Markup/Parsing/XmlParseErrorReporter.h"
#include "Store/Markup/Schemas/SchemaStore.h"

#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/RecordingSetter.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <xercesc/sax/SAXParseException.hpp>

#include <gtest/gtest.h>

namespace {

using Base::String;

// Returns an owning string; a pointer taken from its c_str() is valid only while that string
// lives, so callers keep it in a named variable.
std::u16string xml(const wchar_t* text)
{
    return Store::toXmlText(text);
}

// Builds the exception Xerces would hand to the handler, with no public id. The two local strings
// may end with this function because the SAXParseException constructor copies the message and the
// system id.
xercesc::SAXParseException parseException(const wchar_t* message, const wchar_t* systemId, unsigned long long line,
                                          unsigned long long column)
{
    const std::u16string xmlMessage = xml(message);
    const std::u16string xmlSystemId = xml(systemId);
    return xercesc::SAXParseException(reinterpret_cast<const XMLCh*>(xmlMessage.c_str()), nullptr,
                                      reinterpret_cast<const XMLCh*>(xmlSystemId.c_str()), line, column);
}

TEST(ParseErrorReporterTest, ErrorsThrowWithTheirPlaceAndWarningsAreDropped)
{
    // Declared first so that it is destroyed last: Xerces has to be initialised before a
    // SAXParseException is built and must stay so until the last one is gone.
    Store::XmlPlatform platform;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    Store::XmlParseErrorReporter reporter;
    // A warning returns normally and leaves the error state unset. The trace list at the end of
    // the test shows that it is not logged either.
    reporter.warning(parseException(L"just a warning", L"/d/a.xml", 1, 2));
    EXPECT_FALSE(reporter.hasErrors());
    EXPECT_EQ(thrownMessage<Store::XmlReadException>(
                  [&] { reporter.error(parseException(L"bad value", L"/d/a.xml", 12, 7)); }),
              L"XML file /d/a.xml, line 12, column 7: bad value");
    EXPECT_TRUE(reporter.hasErrors());
    // resetErrors does not clear the state: once an error was seen, hasErrors stays true for the
    // life of the reporter.
    reporter.resetErrors();
    EXPECT_TRUE(reporter.hasErrors());
    // 18446744073709551615 is the largest unsigned 64-bit number. A signed or narrower conversion
    // on the way into the message would change its digits. Column 0 is printed like any other
    // value.
    EXPECT_EQ(thrownMessage<Store::XmlReadException>(
                  [&] { reporter.fatalError(parseException(L"broken", L"/d/b.xsd", 18446744073709551615ull, 0)); }),
              L"XML file /d/b.xsd, line 18446744073709551615, column 0: broken");
    // Each error is traced once, in the order of the calls, with the text of its exception behind
    // the XPER prefix. Nothing goes to the error log.
    EXPECT_EQ(
        LogTexts::traced(capture),
        (std::vector<std::string>{"Error: XPER: XML file /d/a.xml, line 12, column 7: bad value",
                                  "Error: XPER: XML file /d/b.xsd, line 18446744073709551615, column 0: broken"}));
    EXPECT_TRUE(capture.getErrlogMessages().empty());
}

// Only the first of two violations is reported.
TEST(ParseErrorReporterTest, TheFirstViolationOfADocumentIsReported)
{
    const String path(testDataPath("StoreMarkup/Parameters/TwoViolations.expp"), false);
    RecordingSetter setter;
    LogCapture capture;
    capture.setLevel(Base::Trace, L"Store", Base::Error);
    const std::wstring message = thrownMessage<Store::XmlReadException>(
        [&] { Store::XmlExperimentElementParameterReader(path, &setter).read(); });
    // rfind with start position 0 can match only at the beginning, so this is a prefix test. The
    // column stays open; only file and line are fixed.
    EXPECT_EQ(message.rfind(L"XML file " + path + L", line 5, column ", 0), 0u) << String(message).getString(false);
    EXPECT_NE(message.find(L"one"), std::wstring::npos);
    // The whole list is compared, so a second traced error would fail the test as well as a
    // different text.
    EXPECT_EQ(capture.getTraceMessages(Base::Error),
              (std::vector<std::string>{"XPER: " + String(message).getString(false)}));
    EXPECT_TRUE(setter.calls.empty());
}

// A schema file that is gone or damaged is named in the exception; the store puts it back afterwards, as
// a new process would.
TEST(ParseErrorReporterTest, AMissingOrBrokenSchemaIsNamed)
{
    Store::SchemaStore store;
    // The file name is joined on without a separator, so the directory has to end with one.
    const String group = store.getDirectory() + L"VaDU-ParametersGroup.xsd";
    const String document(testDataPath("StoreMarkup/Parameters/WorkedExample.expp"), false);
    RecordingSetter setter;

    std::filesystem::remove(group.getString(false));
    EXPECT_EQ(thrownMessage<Store::XmlReadException>(
                  [&] { Store::XmlExperimentElementParameterReader(document, &setter).read(); }),
              L"XML file " + group + L", line 0, column 0: the schema file cannot be read (No such file or directory)");

    writeTextFile(group.getString(false),
                  "<?xml version=\"1.0\"?>\n<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n<oops");
    const std::wstring broken = thrownMessage<Store::XmlReadException>(
        [&] { Store::XmlExperimentElementParameterReader(document, &setter).read(); });
    EXPECT_EQ(broken.rfind(L"XML file " + group + L", line 3, column ", 0), 0u) << String(broken).getString(false);

    store.writeSchema(group, Store::ExperimentElementParameterGroupSchemaId);
    Store::XmlExperimentElementParameterReader(document, &setter).read();
    // The setter served all three reads, so six is the total: the two failed reads made no calls,
    // and their failure does not stop a later read.
    EXPECT_EQ(setter.calls.size(), 6u);
}

}  // namespace

// Every schema loads with full checking, in the library's parser and in xmllint, accepts its valid sample
// and refuses its invalid one.
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Schemas/XmlDocumentParser.h"

#include "Support/RunProgram.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <xercesc/dom/DOMElement.hpp>

#include <gtest/gtest.h>

namespace {

using Base::String;

// `sample` is the first part of a file name, `schema` a file in the schema folder and `root` the
// local name expected of the root element. The first entry stands for Calibration-valid.xml and
// Calibration-invalid.xml.
struct Family {
    const char* sample;
    const char* schema;
    const wchar_t* root;
};

// Both tests run through this table, so a new entry needs a valid and an invalid sample file.
// VaDU-CommonTypes.xsd has no entry of its own.
const Family families[] = {
    {"Calibration", "VaDU-Calibration.xsd", L"CalibrationData"},
    {"Experiment", "VaDU-Experiment.xsd", L"Experiment"},
    {"Instrument", "VaDU-Instrument.xsd", L"Instrument"},
    {"Parameters", "VaDU-Parameters.xsd", L"ExperimentElementParameters"},
    {"ParametersGroup", "VaDU-ParametersGroup.xsd", L"Group"},
    {"Project", "VaDU-Project.xsd", L"Project"},
    {"Session", "VaDU-Session.xsd", L"Session"},
    {"Structure", "VaDU-Structure.xsd", L"ExperimentStructure"},
    {"ViewSystem", "VaDU-ViewSystem.xsd", L"ViewSystem"},
    {"ViewSystemParameters", "VaDU-ViewSystemParameters.xsd", L"ViewSystemParameters"},
    {"UserProfile", "UserProfile.xsd", L"UserProfile"},
    {"Window", "VaDU-Window.xsd", L"WindowDescription"},
};

std::string sample(const Family& family, const char* kind)
{
    return testDataPath(std::string("StoreMarkup/Schemas/") + family.sample + "-" + kind + ".xml");
}

TEST(SchemaValidationTest, TheLibrarysParserAcceptsTheValidSamplesOnly)
{
    // Declared first and so destroyed last: the documents parsed in the loop are gone before it,
    // as Xerces requires of anything it made.
    Store::XmlPlatform platform;
    Store::SchemaStore store;
    const Store::XmlReaderTexts texts{L"TEST: ", L"not found ", true};
    for (const Family& family : families) {
        String schemaPath;
        // The schema path goes to the parser with its blanks as %20, while the folder is passed on
        // unchanged as a separate argument.
        for (const wchar_t ch : store.getDirectory() + String(family.schema, false)) {
            schemaPath += ch == L' ' ? String(L"%20") : String(1, ch);
        }
        const String valid(sample(family, "valid"), false);
        const auto document = Store::parseXmlDocument(valid, schemaPath, store.getDirectory(), texts);
        // An ASSERT, because the next line works on the root element.
        ASSERT_NE(document->getRootElement(), nullptr) << family.sample;
        EXPECT_EQ(Store::getXmlLocalName(document->getRootElement()), String(family.root)) << family.sample;

        const String invalid(sample(family, "invalid"), false);
        const std::wstring message = thrownMessage<Store::XmlReadException>(
            [&] { Store::parseXmlDocument(invalid, schemaPath, store.getDirectory(), texts); });
        // rfind with position 0 asks whether the message starts with this text. The line number
        // and the parser's own wording after it are left open.
        EXPECT_EQ(message.rfind(L"XML file " + invalid + L", line ", 0), 0u)
            << family.sample << ": " << String(message).getString(false);
    }
}

TEST(SchemaValidationTest, XmllintAgrees)
{
    for (const Family& family : families) {
        // Takes the schema from the source tree and not from the folder a store has written, so
        // this test needs no store.
        const std::string schema = testDataPath(std::string("../../src/Store/Markup/Schemas/") + family.schema);
        const ProgramRun valid = runProgram("xmllint", {"--noout", "--schema", schema, sample(family, "valid")});
        // Without a started program the exit codes below would mean nothing, so the test ends here
        // and names the package to install.
        ASSERT_TRUE(valid.started) << "xmllint is missing (package libxml2-utils)";
        EXPECT_EQ(valid.exitCode, 0) << family.sample;
        const ProgramRun invalid =
            runProgram("xmllint", {"--noout", "--schema", schema, sample(family, "invalid")}, {}, false);
        // xmllint ends with 3 when a document does not validate and with other codes when, say,
        // the schema does not compile. Asking for "not 0" would let a broken schema pass as a
        // refused sample.
        EXPECT_EQ(invalid.exitCode, 3) << family.sample;
    }
}

}  // namespace

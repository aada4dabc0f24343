// The schema store: the embedded schemas written to the schema folder, the paths handed to the readers.
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Core/StoreException.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

using Base::String;

// The names as they stand both in the source folder and in the schema folder. There are thirteen,
// and AnIdOutsideTheTableIsLoggedAndIgnored takes 13 as an ID outside the table, so a new schema
// touches both places.
const char* const schemaFiles[] = {
    "VaDU-Calibration.xsd",
    "VaDU-CommonTypes.xsd",
    "VaDU-Experiment.xsd",
    "VaDU-Instrument.xsd",
    "VaDU-Parameters.xsd",
    "VaDU-ParametersGroup.xsd",
    "VaDU-Project.xsd",
    "VaDU-Session.xsd",
    "VaDU-Structure.xsd",
    "VaDU-ViewSystem.xsd",
    "VaDU-ViewSystemParameters.xsd",
    "UserProfile.xsd",
    "VaDU-Window.xsd",
};

// Reads the schema from the source tree, so the tests compare with the file that is edited and
// need no second copy of the text.
std::string sourceSchema(const std::string& name)
{
    return readTextFile(testDataPath("../../src/Store/Markup/Schemas/" + name));
}

// XDG_CACHE_HOME has to be set before this is called: a std::string cannot be made from the null
// pointer that getenv returns for an unknown variable.
std::string expectedFolder()
{
    return std::string(std::getenv("XDG_CACHE_HOME")) + "/Markup Test Company/SchemasTests/1.0.0/Schema/";
}

// Replaces blanks and leaves other characters as they are, slashes included: "/a b/c.xsd" becomes
// "/a%20b/c.xsd".
String escaped(const std::string& path)
{
    String result;
    for (const wchar_t ch : String(path, false)) {
        result += ch == L' ' ? String(L"%20") : String(1, ch);
    }
    return result;
}

TEST(SchemaStoreTest, EverySchemaIsWrittenAsItsTextFollowedByALineFeed)
{
    // Making the store is what puts the files into the folder, so it has to exist before they are
    // read below.
    Store::SchemaStore store;
    const std::string folder = expectedFolder();
    EXPECT_EQ(store.getDirectory(), String(folder, false));
    for (const char* name : schemaFiles) {
        const std::string source = sourceSchema(name);
        // Guards the comparison that follows: without CR LF in the source, a store that changed
        // line ends could pass unnoticed. A checkout that converts line ends stops the test here.
        ASSERT_NE(source.find("\r\n"), std::string::npos) << name;
        // The CR LF pairs stay as they are; the one addition is a bare line feed at the very end.
        EXPECT_EQ(readTextFile(folder + name), source + "\n") << name;
    }
    struct stat status { };
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    // Neither the group nor others may write to the folder. SchemaStoreProcessTest shows the other
    // side, where a folder with mode 0777 is refused.
    EXPECT_EQ(status.st_mode & (S_IWGRP | S_IWOTH), 0u);
}

TEST(SchemaStoreTest, ReadersGetThePathsWithBlanksWrittenAsPercentTwenty)
{
    Store::SchemaStore store;
    const std::string folder = expectedFolder();
    // Without a blank in the folder the escaped and the plain path would be equal and the test
    // would prove nothing.
    ASSERT_NE(folder.find(' '), std::string::npos);
    // The lambdas refer to the store and are called in the loop below, while it still lives.
    // Eleven getters stand against thirteen files: VaDU-CommonTypes.xsd and VaDU-Window.xsd have
    // no entry here.
    const std::pair<std::function<String()>, const char*> getters[] = {
        {[&] { return store.getCalibrationSchemaPath(); }, "VaDU-Calibration.xsd"},
        {[&] { return store.getExperimentSchemaPath(); }, "VaDU-Experiment.xsd"},
        {[&] { return store.getInstrumentSchemaPath(); }, "VaDU-Instrument.xsd"},
        {[&] { return store.getExperimentElementParameterSchemaPath(); }, "VaDU-Parameters.xsd"},
        {[&] { return store.getExperimentElementParameterGroupSchemaPath(); }, "VaDU-ParametersGroup.xsd"},
        {[&] { return store.getProjectSchemaPath(); }, "VaDU-Project.xsd"},
        {[&] { return store.getSessionSchemaPath(); }, "VaDU-Session.xsd"},
        {[&] { return store.getExperimentStructureSchemaPath(); }, "VaDU-Structure.xsd"},
        {[&] { return store.getViewSystemSchemaPath(); }, "VaDU-ViewSystem.xsd"},
        {[&] { return store.getViewSystemParametersSchemaPath(); }, "VaDU-ViewSystemParameters.xsd"},
        {[&] { return store.getUserProfileSchemaPath(); }, "UserProfile.xsd"},
    };
    for (const auto& getter : getters) {
        EXPECT_EQ(getter.first(), escaped(folder + getter.second)) << getter.second;
    }
}

TEST(SchemaStoreTest, AnIdOutsideTheTableIsLoggedAndIgnored)
{
    TemporaryFolder folder;
    Store::SchemaStore store;
    LogCapture capture;
    // One ID just past the thirteen schemas and one below zero, so both ends of the range check
    // are covered.
    store.writeSchema(String(folder.file("x.xsd"), false), static_cast<Store::SchemaId>(13));
    store.writeSchema(String(folder.file("y.xsd"), false), static_cast<Store::SchemaId>(-1));
    // A bad ID is an error in the log with its number and no exception. The target file is not
    // created either, not even empty.
    EXPECT_EQ(capture.getErrlogMessages(Base::Error),
              (std::vector<std::string>{"Unsupported schema ID >13< has been ignored",
                                        "Unsupported schema ID >-1< has been ignored"}));
    EXPECT_FALSE(std::filesystem::exists(folder.file("x.xsd")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("y.xsd")));
}

TEST(SchemaStoreTest, AFileThatCannotBeWrittenIsNamed)
{
    TemporaryFolder folder;
    Store::SchemaStore store;
    // The store does not make the folders of a path handed to writeSchema; the system's reason
    // ends up in the message.
    const String missing(folder.file("no/such/folder/x.xsd"), false);
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { store.writeSchema(missing, Store::CalibrationSchemaId); }),
              L"Cannot write schema file >" + missing + L"<: No such file or directory");
    // An existing directory given as the file name fails for another reason, which shows that the
    // text after the path is not a fixed one.
    const String directory(folder.path().string(), false);
    EXPECT_EQ(thrownMessage<Store::StoreException>([&] { store.writeSchema(directory, Store::CalibrationSchemaId); }),
              L"Cannot write schema file >" + directory + L"<: Is a directory");
    // The same store still writes after two failures, and to a file whose name and folder are not
    // its own. The ID alone decides the content.
    store.writeSchema(String(folder.file("copy.xsd"), false), Store::WindowDescriptionSchemaId);
    EXPECT_EQ(readTextFile(folder.file("copy.xsd")), sourceSchema("VaDU-Window.xsd") + "\n");
}

}  // namespace

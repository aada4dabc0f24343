// Element-parameter (".expp") and parameter-group documents read into a setter that writes down every call.
#include "Base/Core/Exception.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReaderFactory.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/LogCapture.h"
#include "Support/RecordingSetter.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Calls = std::vector<std::string>;

std::string fixture(const std::string& name)
{
    return testDataPath("StoreMarkup/Parameters/" + name);
}

// The factory hands over a reader that the caller has to delete, hence the unique_ptr. The setter
// is declared before the reader because the reader keeps its address, and every call of this
// helper starts with an empty record.
Calls readParameters(const std::string& path)
{
    RecordingSetter setter;
    Store::ExperimentElementParameterReaderFactory factory;
    std::unique_ptr<Store::ExperimentElementParameterReader> reader(
        factory.createFileExperimentElementParameterReader(Base::String(path, false), &setter));
    reader->read();
    return setter.calls;
}

// A group document does not say which instance it belongs to, so instance, type and catalogue are
// passed to read() and come back as the first three fields of each parameter call.
Calls readGroup(const std::string& path, const wchar_t* instance, const wchar_t* type, const wchar_t* catalogue)
{
    RecordingSetter setter;
    Store::ExperimentElementParameterGroupReaderFactory factory;
    std::unique_ptr<Store::ExperimentElementParameterGroupReader> reader(
        factory.createFileExperimentElementParameterGroupReader(Base::String(path, false), &setter));
    reader->read(instance, type, catalogue);
    return setter.calls;
}

// An array is announced by two calls, setParameterArray with its flags and then
// setParameterArrayName, before its elements follow as q.0 and q.1. The elements repeat the
// array's flags true,false. The number before each value is its kind, here 2 for a Double and 1
// for an Integer.
TEST(ParameterReaderTest, WorkedExampleGivesTheCallsInDocumentOrder)
{
    EXPECT_EQ(
        readParameters(fixture("WorkedExample.expp")),
        (Calls{"setGroup(G)", "setParameter(A,T,,p,2,Double 1.5,false,false)", "setParameterArray(A,T,,q,true,false)",
               "setParameterArrayName(q)", "setParameter(A,T,,q.0,1,Integer 3,true,false)",
               "setParameter(A,T,,q.1,1,Integer 4,true,false)"}));
}

// Read through the reader, a group document does announce its root group, and does so before the
// first parameter. Tip and Piezo are the arguments given here, and the empty catalogue leaves the
// third field blank.
TEST(ParameterReaderTest, GroupDocumentNamesItsGroupFirstAndTheCallersInstance)
{
    EXPECT_EQ(readGroup(fixture("ScanGroup.xml"), L"Tip", L"Piezo", L""),
              (Calls{"setGroup(Scan)", "setParameter(Tip,Piezo,,Speed,2,Double 2.5,true,false)",
                     "setParameterArray(Tip,Piezo,,Lines,false,true)", "setParameterArrayName(Lines)",
                     "setParameter(Tip,Piezo,,Lines.0,1,Integer 256,false,true)"}));
}

// The reader is built here and not through readParameters(), because the recorded values are
// needed after the reading and that helper returns the calls alone.
TEST(ParameterReaderTest, EveryValueElementGivesItsValueKind)
{
    RecordingSetter setter;
    Store::XmlExperimentElementParameterReader reader(Base::String(fixture("Values.expp"), false), &setter);
    reader.read();
    const std::string prefix = "setParameter(Tip,Piezo,Cat.1,";
    // Both infinities and nan are accepted as Double text, and an infinity may also be one half of
    // a pair, as in Point. The 9000000000 in Both lies above 4294967295, so a move vector has to
    // hold more than 32 bits. The Void parameter is reported too, with kind 0.
    EXPECT_EQ(setter.calls,
              (Calls{
                  "setGroup(Values)",
                  prefix + "Count,1,Integer 42,false,false)",
                  prefix + "Negative,1,Integer -7,false,false)",
                  prefix + "Label,5,String two words & more,false,false)",
                  prefix + "On,3,Boolean true,false,false)",
                  prefix + "Off,3,Boolean false,false,false)",
                  prefix + "Plain,2,Double -2500,false,false)",
                  prefix + "Infinite,2,Double inf,false,false)",
                  prefix + "Below,2,Double -inf,false,false)",
                  prefix + "Undefined,2,Double nan,false,false)",
                  prefix + "Point,10,X/Y Pair 0.5;-inf,false,false)",
                  prefix + "Step,6,MoveVector 5;2,false,false)",
                  prefix + "Back,6,MoveVector -5;1,false,false)",
                  prefix + "Both,7,MoveVector Pair 10;1;9000000000;3,false,false)",
                  prefix + "Scan,9,Tableset ([0,10,1][20,30,5]),false,false)",
                  prefix + "Nothing,0,Void void,false,false)",
              }));
    // There are 16 calls but 15 values, since setGroup brings none. A value therefore sits one
    // place before its call: Undefined is calls[9] and values[8]. The assertion stops the test
    // before an index could run past the end.
    ASSERT_EQ(setter.values.size(), 15u);
    // A nan is unequal to everything, itself included, so it takes isnan() and not a comparison to
    // recognise it.
    EXPECT_TRUE(std::isnan(setter.values[8]->toDouble()));
}

// G carries true,true. G.0 takes over both flags, G.1 differs in the first and G.2 in the second,
// so each flag is inherited on its own. The parameter single gets neither an index nor the flags
// of G, and H counts from 0 again: nothing of an array carries over past its end.
TEST(ParameterReaderTest, ArrayElementsAreNumberedAndInheritTheArrayFlags)
{
    EXPECT_EQ(
        readParameters(fixture("Arrays.expp")),
        (Calls{"setGroup(Default)", "setParameterArray(Tip,Piezo,,G,true,true)", "setParameterArrayName(G)",
               "setParameter(Tip,Piezo,,G.0,1,Integer 1,true,true)",
               "setParameter(Tip,Piezo,,G.1,1,Integer 2,false,true)",
               "setParameter(Tip,Piezo,,G.2,1,Integer 3,true,false)",
               "setParameter(Tip,Piezo,,single,1,Integer 4,false,false)", "setParameterArray(Tip,Piezo,,H,false,false)",
               "setParameterArrayName(H)", "setParameter(Tip,Piezo,,H.0,0,Void void,false,false)",
               "setParameter(Tip,Piezo,,H.1,3,Boolean true,true,false)"}));
}

// A group name is announced anew for every instance, so Default and Active both appear twice and a
// setter cannot treat a repeated name as a duplicate. The catalogue Lab shows up with Adc alone,
// and the field stays empty for Tip.
TEST(ParameterReaderTest, InstancesAndGroupsComeInDocumentOrder)
{
    EXPECT_EQ(readParameters(fixture("TwoInstances.expp")),
              (Calls{"setGroup(Default)", "setParameter(Tip,Piezo,,a,1,Integer 1,false,false)", "setGroup(Active)",
                     "setParameter(Tip,Piezo,,b,1,Integer 2,false,false)", "setGroup(Default)",
                     "setParameter(Adc,Converter,Lab,c,1,Integer 3,false,false)", "setGroup(Active)",
                     "setParameter(Adc,Converter,Lab,d,1,Integer 4,false,false)"}));
}

// With no instance element around the group, instance, type and catalogue are all empty, and the
// parameter is reported nonetheless. A setter has to cope with three empty fields.
TEST(ParameterReaderTest, GroupAsRootOfAnElementParametersDocumentHasNoInstance)
{
    EXPECT_EQ(readParameters(fixture("GroupRoot.expp")),
              (Calls{"setGroup(Loose)", "setParameter(,,,x,1,Integer 1,false,false)"}));
}

// Documents that their schema refuses reach no setter call at all.
TEST(ParameterReaderTest, InvalidDocumentsEndInTheParseErrorReporter)
{
    // The flag group selects the reader, since the two kinds of document are read by different
    // classes. The position ends at "column " so that the line is pinned while the column and the
    // wording of the parser stay open.
    const struct {
        const char* file;
        bool group;
        const char* position;
    } cases[] = {
        {"DuplicateInstance.expp", false, ", line 6, column "},
        {"DigitInstance.expp", false, ", line 3, column "},
        {"NamelessGroup.xml", true, ", line 2, column "},
        {"TwoViolations.expp", false, ", line 5, column "},
    };
    for (const auto& c : cases) {
        RecordingSetter setter;
        const std::string path = fixture(c.file);
        const std::wstring message = thrownMessage<Store::XmlReadException>([&] {
            if (c.group) {
                Store::XmlExperimentElementParameterGroupReader(Base::String(path, false), &setter)
                    .read(L"I", L"T", L"");
            } else {
                Store::XmlExperimentElementParameterReader(Base::String(path, false), &setter).read();
            }
        });
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the message begins with this text.
        EXPECT_EQ(message.rfind(L"XML file " + Base::String(path, false) + Base::String(c.position, false), 0), 0u)
            << c.file << ": " << Base::String(message).getString(false);
        EXPECT_TRUE(setter.calls.empty()) << c.file;
    }
}

// The file is a copy of the worked example, so its six calls prove that the one in the Experiments
// folder was found, although the reader was given a name without any folder.
TEST(ParameterReaderTest, ABareFileNameIsReadFromTheExperimentsFolder)
{
    const std::string folder = DocumentTestEnvironment::getUserDataFolder() + "/Experiments";
    writeTextFile(folder + "/Bare.expp", readTextFile(fixture("WorkedExample.expp")));
    LogCapture capture;
    // Tracing is enabled before the reader is created, so that its first line cannot be missed.
    capture.setLevel(Base::Trace, L"Store", Base::Info);
    RecordingSetter setter;
    Store::XmlExperimentElementParameterReader reader(L"Bare.expp", &setter);
    reader.read();
    EXPECT_EQ(setter.calls.size(), 6u);
    // The reader goes on reporting the name as it was given. The resolved path shows up in the
    // trace, not in getFileName().
    EXPECT_EQ(reader.getFileName(), Base::String(L"Bare.expp"));
    const std::vector<std::string> traced = capture.getTraceMessages(Base::Info);
    // Calling front() on an empty vector is undefined, so this check has to end the test and not
    // merely note a failure.
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front(), "XEEI: PARSING -> " + folder + "/Bare.expp");
    // The prefixes tell which part is speaking: XEEI for the reader and its root element, BEEI for
    // the instance element, BEEG for elements inside a group.
    EXPECT_THAT(traced, ::testing::Contains("XEEI: >ExperimentElementParameters<"));
    EXPECT_THAT(traced, ::testing::Contains("BEEI:   name = A"));
    EXPECT_THAT(traced, ::testing::Contains("BEEG: >ParameterArray<"));
}

// The folder is fresh and absent.expp is not written into it. Both readers throw the same text,
// whose last part is the system's wording for a missing file. Their log lines differ, and the two
// blanks after experimentElementInstance belong to the text compared.
TEST(ParameterReaderTest, AMissingFileIsNamedWithTheFamilysText)
{
    TemporaryFolder folder;
    const Base::String path(folder.file("absent.expp"), false);
    LogCapture capture;
    RecordingSetter setter;
    EXPECT_EQ(
        thrownMessage<Store::StoreException>([&] { Store::XmlExperimentElementParameterReader(path, &setter).read(); }),
        L"File not found: " + path + L" (No such file or directory)");
    EXPECT_EQ(thrownMessage<Store::StoreException>(
                  [&] { Store::XmlExperimentElementParameterGroupReader(path, &setter).read(L"I", L"T", L""); }),
              L"File not found: " + path + L" (No such file or directory)");
    EXPECT_EQ(capture.getErrlogMessages(Base::Error),
              (std::vector<std::string>{"experimentElementInstance  definition file not found " + path.getString(false),
                                        "experimentElementParameterGroup definition file not found " +
                                            path.getString(false)}));
}

// Creation is expected to throw, so the delete is not reached. It is there to free the reader
// should one be returned after all. The two factories refuse with different texts.
TEST(ParameterReaderTest, NullSettersAreRefusedWithoutAReader)
{
    Store::ExperimentElementParameterReaderFactory factory;
    Store::ExperimentElementParameterGroupReaderFactory groupFactory;
    // The count is taken before the refused creations, because a refusal must not leave the XML
    // library with one use too many.
    const int uses = Store::XmlPlatform::getUseCount();
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { delete factory.createFileExperimentElementParameterReader(L"a.expp", nullptr); }),
              L"NO experimentElementParameterSetter given at creation of ExperimentElementParameterReader");
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { delete groupFactory.createFileExperimentElementParameterGroupReader(L"a.xml", nullptr); }),
              L"NO experimentElementParameterSetter");
    EXPECT_EQ(Store::XmlPlatform::getUseCount(), uses);
}

// Both factories are temporaries that are gone after their statement, so a reader must not depend
// on its factory. Nothing is read, hence neither file has to exist, and a folder in the name, as
// in sub/y.xml, is kept as given.
TEST(ParameterReaderTest, ReadersKeepTheirFileNameAndSetter)
{
    RecordingSetter setter;
    std::unique_ptr<Store::ExperimentElementParameterReader> reader(
        Store::ExperimentElementParameterReaderFactory().createFileExperimentElementParameterReader(L"x.expp",
                                                                                                    &setter));
    std::unique_ptr<Store::ExperimentElementParameterGroupReader> groupReader(
        Store::ExperimentElementParameterGroupReaderFactory().createFileExperimentElementParameterGroupReader(
            L"sub/y.xml", &setter));
    EXPECT_NE(dynamic_cast<Store::XmlExperimentElementParameterReader*>(reader.get()), nullptr);
    EXPECT_NE(dynamic_cast<Store::XmlExperimentElementParameterGroupReader*>(groupReader.get()), nullptr);
    EXPECT_EQ(reader->getFileName(), Base::String(L"x.expp"));
    EXPECT_EQ(groupReader->getFileName(), Base::String(L"sub/y.xml"));
    EXPECT_EQ(reader->getExperimentElementParameterSetter(), &setter);
    EXPECT_EQ(groupReader->getExperimentElementParameterSetter(), &setter);
}

// Each reader initialises the XML library and terminates it again; readers may be nested and follow one
// another, and every read of one reader is independent.
TEST(ParameterReaderTest, ReadersMayBeNestedAndReadAgain)
{
    // The counts are compared with this starting value and not with 0, because other holders of
    // the library may exist while the test runs.
    const int uses = Store::XmlPlatform::getUseCount();
    RecordingSetter first;
    RecordingSetter second;
    {
        Store::XmlExperimentElementParameterReader outer(Base::String(fixture("WorkedExample.expp"), false), &first);
        EXPECT_EQ(Store::XmlPlatform::getUseCount(), uses + 1);
        {
            Store::XmlExperimentElementParameterGroupReader inner(Base::String(fixture("ScanGroup.xml"), false),
                                                                  &second);
            EXPECT_EQ(Store::XmlPlatform::getUseCount(), uses + 2);
            inner.read(L"I", L"T", L"");
        }
        // The inner reader is gone by now and has given up its use of the library. The outer one
        // can still parse, as its own use keeps the count at uses + 1.
        outer.read();
        outer.read();
    }
    EXPECT_EQ(Store::XmlPlatform::getUseCount(), uses);
    // Two readings of six calls each go into the same setter, which does not clear itself. The
    // equal halves show that no group, array or index is left over from the first reading.
    EXPECT_EQ(first.calls.size(), 12u);
    EXPECT_EQ(Calls(first.calls.begin(), first.calls.begin() + 6), Calls(first.calls.begin() + 6, first.calls.end()));
    EXPECT_EQ(second.calls.size(), 5u);
    // All readers of this test have ended by now, so this one has to take up the library again
    // after the count went back to its start.
    EXPECT_EQ(readParameters(fixture("WorkedExample.expp")).size(), 6u);
}

}  // namespace

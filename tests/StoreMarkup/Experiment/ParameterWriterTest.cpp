// Element-parameter documents written from an experiment's parameter store and read back.
#include "ExperimentFiles.h"

#include "Base/Values/ValueKinds.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Experiment/XmlExperimentStructureParametersWriter.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReaderFactory.h"

#include "Support/DocumentTestEnvironment.h"
#include "Support/RecordingSetter.h"
#include "Support/ThrownMessage.h"
#include "Support/XmlLint.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using ::testing::ElementsAre;

// -value for every 64-bit value, the smallest one giving itself.
long long negated(long long value)
{
    // The subtraction runs in unsigned arithmetic, where wrap-around is defined, because negating
    // the smallest long long directly would overflow. For 5 it gives 2^64 - 5, which converts back
    // to -5; for -2^63 it gives 2^63, which converts back to -2^63.
    return static_cast<long long>(0ULL - static_cast<unsigned long long>(value));
}

// Splits at CR LF pairs and nowhere else. A lone LF stays inside its line, so a document written
// with other line ends does not match the expected lists. Empty text gives an empty list.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t begin = 0;
    // The search restarts just past the last pair, so two pairs in a row give an empty line:
    // "a\r\n\r\nb" yields "a", "" and then the rest "b".
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
        lines.push_back(text.substr(begin, end - begin));
        begin = end + 2;
    }
    // Whatever follows the last CR LF is kept under a marker instead of being dropped. A list of
    // expected lines without the marker therefore also checks that the document ends with CR LF.
    if (begin != text.size()) {
        lines.push_back("<unterminated> " + text.substr(begin));
    }
    return lines;
}

// An experiment whose parameter store the tests fill, and the document written from it.
struct ParameterFiles {
    // Members are initialised in the order of declaration, so the log has to stand before the
    // experiment that takes it in its constructor. For the same reason folder stands before path,
    // whose initialiser calls it.
    CallLog log;
    RecordingExperiment experiment{log, L"Exp", L"1", L"", L"", L"", L"", L""};
    // This refers to the experiment's own setter and is no second store. What a test adds here is
    // what the writer finds, whether it goes through the experiment or through the store passed to
    // writeGroups.
    StoringSetter& store = experiment.setter;
    TemporaryFolder folder;
    std::string path = folder.file("Exp.expp");

    ParameterFiles()
    {
        // An instance is registered with its element type and catalogue, and the tests then name
        // it by its first text alone. That is how "Tip" comes out as elementType "Piezo" with an
        // empty catalogue. Registering does not put an instance into the document; it takes a
        // parameter in one of the written groups.
        store.addInstance(L"Tip", L"Piezo", L"");
        store.addInstance(L"Both", L"Scanner", L"Cat");
        store.addInstance(L"Late", L"Scanner", L"");
    }

    void writeGroups(const std::vector<Base::String>& groups)
    {
        // Each call makes a new writer for the same path, so a second call in a test replaces the
        // document of the first.
        Store::XmlExperimentStructureParametersWriter(Base::String(path, false), &experiment)
            .writeGroups(groups, &store);
    }
    void writeGroup(const Base::String& group)
    {
        Store::XmlExperimentStructureParametersWriter(Base::String(path, false), &experiment).writeGroup(group, &store);
    }
    std::vector<std::string> lines() const { return splitLines(readTextFile(path)); }
    // The setter calls of a reader of the written document.
    std::vector<std::string> readBack(RecordingSetter& setter) const
    {
        // The factory hands out a bare pointer, which the unique_ptr takes over. The setter
        // belongs to the caller, so its recorded calls and values can still be examined after the
        // reader is gone.
        std::unique_ptr<Store::ExperimentElementParameterReader> reader(
            Store::ExperimentElementParameterReaderFactory().createFileExperimentElementParameterReader(
                Base::String(path, false), &setter));
        reader->read();
        return setter.calls;
    }
};

// Pins the whole text of a small document, including the blank line after the root tag and the two
// spaces of indentation per level, and then the setter calls that reading it produces.
TEST(ParameterWriterTest, OneDoubleAndAnArrayOfTwoBooleansGiveTheDocumentsLines)
{
    ParameterFiles files;
    files.store.add(L"Default", L"Tip", L"Gain", std::make_unique<Base::Double>(1.5));
    // The array is announced with its size first, and its elements are then filled in by index.
    files.store.addArray(L"Default", L"Tip", L"Switches", 2);
    files.store.addArrayElement(L"Default", L"Tip", L"Switches", 0, std::make_unique<Base::Boolean>(true));
    files.store.addArrayElement(L"Default", L"Tip", L"Switches", 1, std::make_unique<Base::Boolean>(false));
    files.writeGroups({L"Default"});

    // ElementsAre compares number and order as well as content, so an additional, missing or moved
    // line fails the test.
    EXPECT_THAT(files.lines(),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                            "", "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\" catalogue=\"\">",
                            "    <Group name=\"Default\">", "      <Parameter name=\"Gain\">",
                            "        <Double>1.5</Double>", "      </Parameter>",
                            "      <ParameterArray name=\"Switches\">", "        <Parameter>",
                            "          <Boolean>true</Boolean>", "        </Parameter>", "        <Parameter>",
                            "          <Boolean>false</Boolean>", "        </Parameter>", "      </ParameterArray>",
                            "    </Group>", "  </ExperimentElementInstance>", "</ExperimentElementParameters>"));
    EXPECT_TRUE(validatesAgainst(files.path, "VaDU-Parameters.xsd"));
    RecordingSetter setter;
    // After the name, a recorded call shows the type code, the value and the two flags, monitored
    // before remoteMonitored. Array elements have no name in the file; the reader makes one from
    // the array's name and the position, as in "Switches.0".
    EXPECT_THAT(files.readBack(setter),
                ElementsAre("setGroup(Default)", "setParameter(Tip,Piezo,,Gain,2,Double 1.5,false,false)",
                            "setParameterArray(Tip,Piezo,,Switches,false,false)", "setParameterArrayName(Switches)",
                            "setParameter(Tip,Piezo,,Switches.0,3,Boolean true,false,false)",
                            "setParameter(Tip,Piezo,,Switches.1,3,Boolean false,false,false)"));
}

TEST(ParameterWriterTest, InstancesInOrderOfFirstMentionEachWithItsGroupsInListOrder)
{
    ParameterFiles files;
    // Late is added first, yet Both leads the document, because first mention follows the group
    // list and not the order of adding. Default, the first group listed, holds Both alone; Late
    // first turns up in Scan, the last one.
    files.store.add(L"Scan", L"Late", L"A", std::make_unique<Base::Integer>(1));
    files.store.add(L"Scan", L"Both", L"B", std::make_unique<Base::Integer>(2));
    // The two trailing arguments are the monitored flag and the remote one, in that order.
    files.store.add(L"Default", L"Both", L"C", std::make_unique<Base::Integer>(3), true, false);
    files.store.add(L"Active", L"Both", L"D", std::make_unique<Base::Integer>(4), false, true);
    files.writeGroups({L"Default", L"Active", L"Scan"});

    std::vector<std::string> structure;
    for (const std::string& line : files.lines()) {
        // The space after "<Parameter" keeps "<ParameterArray" out. Closing tags do not match
        // either, since they begin with "</".
        if (line.find("<ExperimentElementInstance") != std::string::npos || line.find("<Group") != std::string::npos ||
            line.find("<Parameter ") != std::string::npos) {
            structure.push_back(line);
        }
    }
    // Flags only where set.
    EXPECT_THAT(structure,
                ElementsAre("  <ExperimentElementInstance name=\"Both\" elementType=\"Scanner\" catalogue=\"Cat\">",
                            "    <Group name=\"Default\">", "      <Parameter name=\"C\" monitored=\"true\">",
                            "    <Group name=\"Active\">", "      <Parameter name=\"D\" remoteMonitored=\"true\">",
                            "    <Group name=\"Scan\">", "      <Parameter name=\"B\">",
                            "  <ExperimentElementInstance name=\"Late\" elementType=\"Scanner\" catalogue=\"\">",
                            "    <Group name=\"Scan\">", "      <Parameter name=\"A\">"));
    EXPECT_TRUE(validatesAgainst(files.path, "VaDU-Parameters.xsd"));

    // One group per file: only the instances with parameters in it.
    files.writeGroup(L"Active");
    std::vector<std::string> lines = files.lines();
    // Counts the lines that do not have an instance tag at column 2; find gives npos for lines
    // without the tag, which also differs from 2. A result of one less than the number of lines
    // means that exactly one instance was written.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("<ExperimentElementInstance") != 2; }),
              static_cast<long>(lines.size()) - 1);
    RecordingSetter setter;
    // Late has nothing in Active and is gone, and of the parameters of Both just D is left.
    EXPECT_THAT(files.readBack(setter),
                ElementsAre("setGroup(Active)", "setParameter(Both,Scanner,Cat,D,1,Integer 4,false,true)"));
}

TEST(ParameterWriterTest, ArraysWriteTheElementsThatHaveValues)
{
    ParameterFiles files;
    // Three elements, the middle one without a value; flags of the elements written where the store sets
    // them (an element without one takes the array's when read).
    files.store.addArray(L"Default", L"Tip", L"P", 3, true, false);
    // Index 1 is never filled, and the file keeps no gap for it. The reader numbers by position,
    // so the 12 added at index 2 comes back as "P.1".
    files.store.addArrayElement(L"Default", L"Tip", L"P", 0, std::make_unique<Base::Integer>(10), true, false);
    files.store.addArrayElement(L"Default", L"Tip", L"P", 2, std::make_unique<Base::Integer>(12), false, true);
    // An array that reports no elements is still asked for its first.
    files.store.addArray(L"Default", L"Tip", L"Q", 0);
    // The array was announced with a size of 0, yet this element is written and comes back as
    // "Q.0". A loop bounded by the reported size alone would lose it.
    files.store.addArrayElement(L"Default", L"Tip", L"Q", 0, std::make_unique<Base::VString>(L"first"));
    // An enumeration is written as its number.
    std::unique_ptr<Base::Enum> choice = std::make_unique<Base::Enum>(std::vector<Base::String>{L"a", L"b", L"c"});
    // "c" is the third name, so the number written is 2. It is read back as Integer 2 with type
    // code 1; the names are not in the document.
    choice->setValue(L"c");
    // The pointer is moved into the store, so the value has to be chosen before this call.
    files.store.add(L"Default", L"Tip", L"R", std::move(choice));
    files.writeGroups({L"Default"});

    EXPECT_TRUE(validatesAgainst(files.path, "VaDU-Parameters.xsd"));
    RecordingSetter setter;
    EXPECT_THAT(files.readBack(setter),
                ElementsAre("setGroup(Default)", "setParameterArray(Tip,Piezo,,P,true,false)",
                            "setParameterArrayName(P)", "setParameter(Tip,Piezo,,P.0,1,Integer 10,true,false)",
                            "setParameter(Tip,Piezo,,P.1,1,Integer 12,true,true)",
                            "setParameterArray(Tip,Piezo,,Q,false,false)", "setParameterArrayName(Q)",
                            "setParameter(Tip,Piezo,,Q.0,5,String first,false,false)",
                            "setParameter(Tip,Piezo,,R,1,Integer 2,false,false)"));
    const std::string text = readTextFile(files.path);
    // Reading back cannot tell a flag of the element from one taken over from its array, so the
    // text itself is searched. The value 12 has remoteMonitored alone in the file, although it
    // reads back with both flags, the monitored one coming from P.
    EXPECT_NE(text.find("        <Parameter monitored=\"true\">\r\n          <Cardinal>10</Cardinal>"),
              std::string::npos);
    EXPECT_NE(text.find("        <Parameter remoteMonitored=\"true\">\r\n          <Cardinal>12</Cardinal>"),
              std::string::npos);
}

TEST(ParameterWriterTest, EmptyParametersAreWrittenAndMissingValuesLeftOut)
{
    ParameterFiles files;
    // Read from an empty Parameter: type 0 with a Base::Void.
    files.store.add(L"Default", L"Tip", L"Empty", std::make_unique<Base::Void>());
    // Listed, but without a value: left out, and with it the group and instance that hold nothing else.
    files.store.add(L"Default", L"Tip", L"Gone", nullptr, false, false, Base::ValueDouble);
    files.store.add(L"Default", L"Late", L"Gone", nullptr, false, false, Base::ValueDouble);
    // Two elements are announced and neither gets a value, so the array leaves nothing behind.
    // With "Gone" missing its value too, Late has no content and its instance tag is left out as
    // well.
    files.store.addArray(L"Default", L"Late", L"NoElements", 2);
    files.writeGroups({L"Default"});

    // "Empty" keeps its start and end tag with nothing in between. That is the difference between
    // an empty value, which is written, and a null one, which is not.
    EXPECT_THAT(files.lines(),
                ElementsAre("<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
                            "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\" "
                            "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">",
                            "", "  <ExperimentElementInstance name=\"Tip\" elementType=\"Piezo\" catalogue=\"\">",
                            "    <Group name=\"Default\">", "      <Parameter name=\"Empty\">", "      </Parameter>",
                            "    </Group>", "  </ExperimentElementInstance>", "</ExperimentElementParameters>"));
    RecordingSetter setter;
    // The parameter without content is read back as type 0 with a void value and is not refused,
    // so the round trip preserves it.
    EXPECT_THAT(files.readBack(setter),
                ElementsAre("setGroup(Default)", "setParameter(Tip,Piezo,,Empty,0,Void void,false,false)"));

    // A group without parameters: a document without instances, valid all the same.
    files.writeGroup(L"Nothing");
    // The ten lines written before have been replaced, so the count also shows that nothing of the
    // older document is left behind the new one.
    EXPECT_EQ(files.lines().size(), 3u);
    EXPECT_TRUE(validatesAgainst(files.path, "VaDU-Parameters.xsd"));
}

// One value that the writer refuses, with the exact text of the refusal. The name becomes part of
// the test's name.
struct UnwritableValue {
    const char* name;
    // A function and not the value itself, because test parameters are copied and a unique_ptr
    // cannot be. Each call makes a new value that can be moved into the store.
    std::function<std::unique_ptr<Base::Value>()> make;
    std::string message;
};

// The fixture holds no state of its own; the test body creates its ParameterFiles, and with it a
// new folder, for each case.
class ParameterWriterRefusalTest : public ::testing::TestWithParam<UnwritableValue> { };

TEST_P(ParameterWriterRefusalTest, LeavesThePreviousFileIntact)
{
    ParameterFiles files;
    // A good document has to exist first, so that there is something a failed write could damage.
    // Its text is kept for the comparison.
    files.store.add(L"Default", L"Tip", L"Good", std::make_unique<Base::Integer>(1));
    files.writeGroups({L"Default"});
    const std::string before = readTextFile(files.path);

    // The refused value joins "Good" in the same group and instance, so the failing document also
    // contains a parameter that can be written.
    files.store.add(L"Default", L"Tip", L"Bad", GetParam().make());
    EXPECT_EQ(thrownText<Store::StoreException>([&] { files.writeGroups({L"Default"}); }), GetParam().message);
    EXPECT_EQ(readTextFile(files.path), before);
    // The distance from the iterator to the end counts the folder's entries. One entry means the
    // document alone, so the failed write left no partial or temporary file beside it.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(files.folder.path()), std::filesystem::directory_iterator()),
        1);
}

// Gives a tableset with the requested number of equal elements. With 0 the loop does not run and
// the tableset stays empty, which is one of the refused cases.
Base::Tableset tablesetOf(int elements)
{
    Base::Tableset tableset;
    for (int index = 0; index < elements; ++index) {
        tableset.addElement(Base::TablesetElement(1, 10, 1));
    }
    return tableset;
}

// Expected for three shapes: two elements, no element, and one element without triplets. A single
// element with two triplets can be written, as NumbersAndTextsReadBackExactly shows.
const char* const tablesetText =
    "Tablesets of more than one triplet are currently unsupported for storing Experiment Element parameters";

// The number between the angle signs in the first two texts is the type code of the refused value.
// The closing function turns the name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterWriterRefusalTest,
    ::testing::Values(
        UnwritableValue{"RawValue", [] { return std::make_unique<Base::VRawValue>(Base::RawValue(5)); },
                        "Unknown parameter data type >8< encountered during parameter save operation"},
        UnwritableValue{"Window", [] { return std::make_unique<Base::VWindow>(Base::RawValue(1), Base::RawValue(2)); },
                        "Unknown parameter data type >11< encountered during parameter save operation"},
        UnwritableValue{"TwoTablesetElements", [] { return std::make_unique<Base::VTableset>(tablesetOf(2)); },
                        tablesetText},
        UnwritableValue{"NoTablesetElement", [] { return std::make_unique<Base::VTableset>(tablesetOf(0)); },
                        tablesetText},
        UnwritableValue{"TablesetElementWithoutTriplets",
                        [] {
                            // The vector holds exactly one element, so the number of elements is
                            // acceptable and the refusal has to come from the missing triplets.
                            return std::make_unique<Base::VTableset>(
                                Base::Tableset(std::vector<Base::TablesetElement>{Base::TablesetElement()}));
                        },
                        tablesetText}),
    [](const ::testing::TestParamInfo<UnwritableValue>& parameter) { return std::string(parameter.param.name); });

// Every value comes back from the document exactly as it was written.
TEST(ParameterWriterTest, NumbersAndTextsReadBackExactly)
{
    // These cover values that need many digits, the smallest subnormal and the largest finite
    // double, negative zero, and the three special values that have no ordinary decimal form.
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              0.1234567,
                              1e-300,
                              5e-324,
                              DBL_MAX,
                              -0.0,
                              1.0,
                              1e22,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    // The smallest int is written as a difference because 2147483648 does not fit an int, so its
    // negation would have a wider type. The smallest long long in the next list is formed in the
    // same way.
    const int integers[] = {-7, 0, 2147483647, -2147483647 - 1};
    const long long increments[] = {5, -5, 9223372036854775807LL, -9223372036854775807LL - 1};
    // These hold markup characters, the sequence "]]>" that XML forbids in plain character data,
    // an entity that must stay literal text, and a character beyond 16 bits. A parser turns a
    // literal CR LF into LF, so the CR survives only if it is written as a character reference.
    const Base::String texts[] = {L"a & b < c \" d", L"]]> and ]]&gt;", L"two\nlines", L"cr\r\nlf\ttab",
                                  L"\u00e4\u20ac\U0001F600"};

    ParameterFiles files;
    int next = 0;
    // Hands out P0, P1 and so on, counting in next. The checks further down go through the names
    // in the same order, so both sequences of loops must be changed together. In all 42 names are
    // given: 24 for doubles and pairs, 4 for integers, 8 for vectors, 1 for the tableset and 5 for
    // texts.
    auto name = [&next] { return Base::String(L"P") + Base::String(std::to_wstring(next++)); };
    for (double value : doubles) {
        files.store.add(L"Default", L"Tip", name(), std::make_unique<Base::Double>(value));
        files.store.add(L"Default", L"Tip", name(), std::make_unique<Base::VXYPair>(Base::XYPair(value, -value)));
    }
    for (int value : integers) {
        files.store.add(L"Default", L"Tip", name(), std::make_unique<Base::Integer>(value));
    }
    for (long long value : increments) {
        files.store.add(L"Default", L"Tip", name(),
                        std::make_unique<Base::VMoveVector>(Base::MoveVector(Base::RawValue(value), -3)));
        // The second vector carries the opposite increment. For the smallest value negated gives
        // the value itself, so both halves of that pair hold -9223372036854775808.
        files.store.add(
            L"Default", L"Tip", name(),
            std::make_unique<Base::VMoveVectorPair>(Base::MoveVectorPair(
                Base::MoveVector(Base::RawValue(value), 7), Base::MoveVector(Base::RawValue(negated(value)), 0))));
    }
    // One element with two triplets, the second equal in start and end; the first has a negative
    // start and step and the largest int as its end.
    Base::TablesetElement element;
    element.addTriplet(Base::TablesetTriplet(-5, 2147483647, -2));
    element.addTriplet(Base::TablesetTriplet(0, 0, 1));
    files.store.add(L"Default", L"Tip", name(),
                    std::make_unique<Base::VTableset>(Base::Tableset(std::vector<Base::TablesetElement>{element})));
    for (const Base::String& text : texts) {
        files.store.add(L"Default", L"Tip", name(), std::make_unique<Base::VString>(text));
    }
    files.writeGroups({L"Default"});
    // Asserted and not just expected, because the comparisons below mean little for a document
    // that the schema rejects.
    ASSERT_TRUE(validatesAgainst(files.path, "VaDU-Parameters.xsd"));

    RecordingSetter setter;
    files.readBack(setter);
    // One setParameter per value, each value kept in call order; the name is the fourth argument.
    std::map<std::string, const Base::Value*> read;
    // The one additional call is setGroup, which comes first and carries no value. Hence
    // calls[index + 1] belongs to values[index]. An array in this test would add calls without
    // values and break that pairing.
    ASSERT_EQ(setter.calls.size(), setter.values.size() + 1);
    for (size_t index = 0; index < setter.values.size(); ++index) {
        std::string call = setter.calls[index + 1];
        // Cuts the text through its third comma: "setParameter(Tip,Piezo,,P0,2,..." becomes
        // "P0,2,...". The empty catalogue still has its comma, and commas inside a value do no
        // harm because they stand after the name.
        for (int comma = 0; comma < 3; ++comma) {
            call.erase(0, call.find(',') + 1);
        }
        // The map holds bare pointers to values that the setter owns, so the setter must outlive
        // it.
        read[call.substr(0, call.find(','))] = setter.values[index].get();
    }
    // A name read twice would take one place in the map, so equal sizes show that no parameter was
    // lost or doubled.
    ASSERT_EQ(read.size(), static_cast<size_t>(next));

    // Comparing with == would accept 0.0 for -0.0 and reject NaN for NaN. The bytes are compared
    // instead, and for NaN it is enough that NaN comes back, since the document's text for it has
    // no payload.
    auto sameDouble = [](double written, double back) {
        return std::isnan(written) ? std::isnan(back) : std::memcmp(&written, &back, sizeof written) == 0;
    };
    int index = 0;
    // Each call moves on to the next name, so it must be made exactly once per value and in the
    // order of adding. A missing name makes at() throw.
    auto readBack = [&]() -> const Base::Value& { return *read.at("P" + std::to_string(index++)); };
    for (double value : doubles) {
        const Base::Value& single = readBack();
        // The type code is checked on its own, because a value of another kind might also convert
        // to the right double.
        EXPECT_EQ(single.getTypeCode(), Base::ValueDouble);
        EXPECT_TRUE(sameDouble(value, single.toDouble())) << value;
        const Base::Value& pair = readBack();
        EXPECT_TRUE(sameDouble(value, pair.toXYPair().getX())) << value;
        EXPECT_TRUE(sameDouble(-value, pair.toXYPair().getY())) << value;
    }
    for (int value : integers) {
        EXPECT_EQ(readBack().toInt(), value);
    }
    for (long long value : increments) {
        const Base::MoveVector& vector = readBack().toMoveVector();
        EXPECT_EQ(vector.getIncrement().toInt64(), value);
        EXPECT_EQ(vector.getTimeBase(), -3);
        const Base::MoveVectorPair& pair = readBack().toMoveVectorPair();
        EXPECT_EQ(pair.getFirstMoveVector().getIncrement().toInt64(), value);
        EXPECT_EQ(pair.getFirstMoveVector().getTimeBase(), 7);
        EXPECT_EQ(pair.getSecondMoveVector().getIncrement().toInt64(), negated(value));
    }
    const Base::Tableset& tableset = readBack().toTableset();
    // The two counts are asserted because the lines below index into the element and its triplets.
    ASSERT_EQ(tableset.getElementCount(), 1);
    ASSERT_EQ(tableset.getElementTripletCount(0), 2);
    EXPECT_EQ(tableset.getElementTriplet(0, 0).getStart(), -5);
    EXPECT_EQ(tableset.getElementTriplet(0, 0).getEnd(), 2147483647);
    EXPECT_EQ(tableset.getElementTriplet(0, 0).getStep(), -2);
    EXPECT_EQ(tableset.getElementTriplet(0, 1).getStep(), 1);
    for (const Base::String& text : texts) {
        EXPECT_EQ(readBack().toString(), text);
    }

    // The shortest exact forms, in the document's lexical forms.
    const std::string document = readTextFile(files.path);
    // Reading back would also succeed with longer forms such as 0.10000000000000001, so the text
    // is searched for the exact ones. A whole double has no decimal point, infinity is INF as XML
    // Schema spells it, and a quotation mark inside element text is not escaped.
    for (const char* form :
         {"<Double>0.1</Double>", "<Double>0.3333333333333333</Double>", "<Double>0.1234567</Double>",
          "<Double>1e-300</Double>", "<Double>5e-324</Double>", "<Double>1.7976931348623157e308</Double>",
          "<Double>-0</Double>", "<Double>1</Double>", "<Double>1e22</Double>", "<Double>INF</Double>",
          "<Double>-INF</Double>", "<Double>NaN</Double>", "<Pair x=\"-INF\" y=\"INF\"/>", "<Cardinal>-7</Cardinal>",
          "increment=\"5\" timebase=\"-3\"", "increment=\"-9223372036854775808\"",
          "<String>a &amp; b &lt; c \" d</String>"}) {
        EXPECT_NE(document.find(form), std::string::npos) << form;
    }
}

}  // namespace

/*
 * Checks how the parameter map is read from its XML file, how it answers look-ups, and how a list
 * of filter choices is built from it. Most tests write a small map into a temporary installation
 * and load it; one loads the shipped map instead. Broken or missing files must leave the map
 * empty, and the tests tell a message box apart from a mere log entry. The filter tests combine
 * one map with loaded parameters and check which reference of an entry supplies the choice.
 */
#include "Main/Parameters/FilterParameterInfo.h"
#include "Main/Parameters/ParameterMap.h"

#include "ParametersFixtures.h"
#include "Support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QBuffer>

namespace {

using Main::ParameterMap;

// Once loaded, Gain is entry 0, Spectroscopy 1, Indexed 2 and Region 3. The first entry has no
// reference and the last element is no Parameter, so neither counts. Comments, text and unknown
// elements inside an entry are passed over.
const std::string lookUpMap = mapDocument(
    "<Parameter label='No reference' unit='V'/>\n"
    "<Parameter label='Gain' unit='volt' min='1' max='9'>\n"
    "  <ExperimentElement type='Spectroscopy' parameter='Gain.*'/></Parameter>\n"
    "<Parameter label='Spectroscopy' vallist=';Low'>\n"
    "  <!-- comment --><Other/>text<ExperimentElement type='Spectroscopy' parameter='*'/></Parameter>\n"
    "<Parameter label='Indexed' type='double'><Axis name='X' parameter='Step.3'/></Parameter>\n"
    "<Parameter label='Region' unit='parsec' vallist=''>\n"
    "  <Axis name='X' parameter='Step.?'/><Axis name='X' parameter='A.B.*'/><Axis name='Y' parameter='A.B.?'/>\n"
    "  <Axis name='Z' parameter='A.C.*'/></Parameter>\n"
    "<Other label='skipped'><Axis name='X' parameter='*'/></Other>\n");

TEST(ParameterMapTest, LoadsEntriesInDocumentOrderAndAnswersLookUps)
{
    MapInstallation installation;
    installation.writeMap(lookUpMap);
    ParameterMap map;
    map.load();
    // The entry without a reference is dropped, the later ones move up.
    ASSERT_EQ(map.getCount(), 4);
    EXPECT_EQ(map.getLabel(0), "Gain");
    // The file says "volt"; the map gives back the unit's symbol.
    EXPECT_EQ(map.getUnit(0), "V");
    EXPECT_EQ(map.getMin(0), "1");
    EXPECT_EQ(map.getMax(0), "9");
    EXPECT_EQ(map.getType(2), "double");
    EXPECT_EQ(map.getUnit(3), "");  // "parsec" names no unit type
    // The position in the list is the value: ";Low" gives an empty name for 0 and "Low" for 1.
    ASSERT_EQ(map.getEntry(1)->getValueList().size(), 2);
    EXPECT_EQ(map.getEntry(1)->getValueList().at(0), Main::ParameterValueName("", 0));
    EXPECT_EQ(map.getEntry(1)->getValueList().at(1), Main::ParameterValueName("Low", 1));
    // An empty attribute gives no names at all, not a single empty one.
    EXPECT_TRUE(map.getEntry(3)->getValueList().isEmpty());
    EXPECT_EQ(map.getReferences(3)->size(), 4);
    // Indices run from 0 to 3. Outside that range the map returns a null pointer or an empty
    // string, so callers need no check of their own before asking for a label.
    EXPECT_EQ(map.getReferences(4), nullptr);
    EXPECT_EQ(map.getLabel(-1), "");
    EXPECT_EQ(map.getEntry(4), nullptr);

    struct LookUp {
        const char* element;
        const char* name;
        int index;
    };
    // Entries are tried in map order and the first match wins. An array or region pattern needs a
    // number after the last dot, so "Step.x" and "Step" find nothing. The stem may contain dots
    // itself: "A.B.7" matches "A.B.*". Y has no Step reference, so the same name that works for X
    // fails there.
    const LookUp lookUps[] = {
        {"Spectroscopy", "Gain.0", 0},    // the array entry comes before the "*" entry
        {"Spectroscopy", "Gain.11", 0},
        {"Spectroscopy", "Gain", 1},      // no index ending: not an array element
        {"Spectroscopy", "Energy", 1},
        {"spectroscopy", "Energy", -1},   // element names are case-sensitive
        {"X", "Step.3", 3},               // found through the region pattern, not the indexed one
        {"X", "Step.x", -1},
        {"Y", "Step.3", -1},
        {"X", "A.B.7", 3},
        {"Z", "A.C.1", 3},
        {"X", "Step", -1},
    };
    for (const LookUp& lookUp : lookUps) {
        EXPECT_EQ(map.indexOf(lookUp.element, lookUp.name), lookUp.index) << lookUp.element << " " << lookUp.name;
    }

    // findReference: stem and number of dots decide, the element is not compared.
    const Main::ParameterReference* reference = map.findReference(3, "Q", "A.C.5");
    ASSERT_NE(reference, nullptr);
    // "A.C.5" has the stem A and two dots. "A.B.*" is the first reference with both, so it is
    // returned ahead of "A.C.*". "A.5" has one dot only and finds nothing.
    EXPECT_EQ(reference->second, "A.B.*");
    EXPECT_EQ(map.findReference(3, "X", "Step.9")->second, "Step.?");
    EXPECT_EQ(map.findReference(3, "X", "A.5"), nullptr);
    EXPECT_EQ(map.findReference(9, "X", "Step.9"), nullptr);
}

TEST(ParameterMapTest, AnIndexedReferenceMatchesNothing)
{
    MapInstallation installation;
    installation.writeMap(mapDocument("<Parameter label='Indexed'><Axis name='X' parameter='Step.3'/></Parameter>"));
    ParameterMap map;
    map.load();
    ASSERT_EQ(map.getCount(), 1);
    // The entry is loaded and counted, but a reference with a fixed index is not matched, not even
    // by the identical name. In the larger map above "Step.3" is found through "Step.?" instead.
    EXPECT_EQ(map.indexOf("X", "Step.3"), -1);
    EXPECT_EQ(map.indexOf("X", "Step"), -1);
}

TEST(ParameterMapTest, BadFilesLeaveTheMapEmpty)
{
    // No file is written yet, so the first block meets a missing map.
    MapInstallation installation;
    LogCapture log;
    log.setLevel(Base::Errlog, L"Main", Base::Warning);
    {
        // Collects the message boxes; each block has its own, so the counts start at zero.
        TakenBoxes boxes;
        ParameterMap map;
        map.load();
        EXPECT_EQ(map.getCount(), 0);
        // A missing file is reported in the log alone, without a box.
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_THAT(log.getErrlogMessages(Base::Warning), testing::Contains("Failed to open Parameters.xml"));
    }
    {
        installation.writeMap("<ParameterMap>\n  <Parameter label='x'>\n</ParameterMap>\n");
        TakenBoxes boxes;
        ParameterMap map;
        map.load();
        EXPECT_EQ(map.getCount(), 0);
        // ASSERT, because the next check reads the first box.
        ASSERT_EQ(boxes.boxes.size(), 1);
        EXPECT_THAT(boxes.boxes[0].toStdString(),
                    testing::MatchesRegex("Parsing /.*/Templates/Default/Preferences/Parameters.xml\\|Parse error at "
                                          "line 3, column [0-9]+:\n.+"));
    }
    {
        // Well-formed XML with another root element: the entry inside is ignored, and a warning is
        // logged instead of a box.
        installation.writeMap("<Map><Parameter label='x'><Axis name='X' parameter='*'/></Parameter></Map>");
        TakenBoxes boxes;
        ParameterMap map;
        map.load();
        EXPECT_EQ(map.getCount(), 0);
        EXPECT_TRUE(boxes.boxes.isEmpty());
        EXPECT_THAT(log.getErrlogMessages(Base::Warning),
                    testing::Contains(testing::MatchesRegex("Root tag not found in /.*/Parameters.xml")));
    }
    // An empty file is not valid XML and brings up one box. A document that has the root but no
    // entries is valid and stays silent. Look-ups on the empty map must work in both cases.
    for (const std::string& empty : {std::string(), mapDocument("")}) {
        installation.writeMap(empty);
        TakenBoxes boxes;
        ParameterMap map;
        map.load();
        EXPECT_EQ(map.getCount(), 0);
        EXPECT_EQ(map.indexOf("X", "Y"), -1);
        EXPECT_EQ(map.findReference(0, "X", "Y"), nullptr);
        EXPECT_EQ(map.getReferences(0), nullptr);
        EXPECT_EQ(boxes.boxes.size(), empty.empty() ? 1 : 0);
    }
}

TEST(ParameterMapTest, TheShippedMapLiesBelowTheBuildTreeAndLoads)
{
    ScopedVariable installation("KESTRELLE_INSTALL_DIRECTORY", KESTRELLE_BUILD_DIR);
    EXPECT_EQ(ParameterMap::getFilePath(), QString(KESTRELLE_BUILD_DIR) + "/Templates/Default/Preferences/Parameters.xml");
    TakenBoxes boxes;
    ParameterMap map;
    map.load();
    EXPECT_TRUE(boxes.boxes.isEmpty());
    EXPECT_GE(map.getCount(), 4);
    // The shipped map has to contain each form at least once: an array, a region pattern, the "*"
    // for a whole element, and a value list.
    bool array = false, region = false, all = false, values = false;
    for (int i = 0; i < map.getCount(); ++i) {
        // The pointer can be followed without a check because i stays below the count.
        for (const Main::ParameterReference& reference : *map.getReferences(i)) {
            array = array || reference.second.endsWith(".*");
            region = region || reference.second.endsWith(".?");
            all = all || reference.second == "*";
        }
        values = values || !map.getEntry(i)->getValueList().isEmpty();
    }
    EXPECT_TRUE(array && region && all && values);
}

class FilterChoicesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Entries 0 and 3 have a pattern first and the plain "Energy" second, which shows when the
        // second reference is used. Entry 1 has no label, entry 2 takes a whole element, and entry
        // 4 has nothing but a region pattern.
        installation.writeMap(mapDocument(
            "<Parameter label='Gain'><ExperimentElement type='Spectro' parameter='Gain.*'/>"
            "<ExperimentElement type='Spectro' parameter='Energy'/></Parameter>\n"
            "<Parameter><Axis name='X' parameter='Step'/></Parameter>\n"
            "<Parameter label='Everything' type='word'><ExperimentElement type='Larkspan' parameter='*'/></Parameter>\n"
            "<Parameter label='Region'><ExperimentElement type='Spectro' parameter='Energy.?'/>"
            "<ExperimentElement type='Spectro' parameter='Energy'/></Parameter>\n"
            "<Parameter label='Only region'><ExperimentElement type='Spectro' parameter='Gain.?'/></Parameter>\n"));
        map.load();
        ASSERT_EQ(map.getCount(), 5);
    }

    // Writes each choice as "label=element/parameter", so that a whole list can be compared at
    // once.
    static QStringList labels(const Main::FilterParameterInfoList& list)
    {
        QStringList result;
        for (const Main::FilterParameterInfo& info : list) {
            result.append(info.getDisplayLabel() + "=" + info.getElementName() + "/" + info.getParameterName());
        }
        return result;
    }

    MapInstallation installation;
    ParameterMap map;
};

TEST_F(FilterChoicesTest, EmptyCollectionsGiveOneChoicePerMapEntry)
{
    Main::FilterParameterInfoList list;
    Store::ExpParameters none;
    // An empty store and a null one together count as nothing loaded. The choices then come from
    // the map, each entry giving its first reference as written, pattern included.
    list.fillFromParameters(&map, &none, nullptr);
    EXPECT_EQ(labels(list), QStringList({"Gain=Spectro/Gain.*", "X : Step=X/Step", "Everything=Larkspan/*",
                                         "Region=Spectro/Energy.?", "Only region=Spectro/Gain.?"}));
    EXPECT_EQ(list[2].getType(), "word");
    // An own entry exists just for choices made from a loaded parameter.
    EXPECT_EQ(list[0].getOwnEntry(), nullptr);
    // A null map empties the list rather than leaving the old choices.
    list.fillFromMap(nullptr);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FilterChoicesTest, LoadedParametersGiveChoicesByTheMapsReferences)
{
    Store::ExpParameters elements;
    addDouble(elements, L"Spectro", L"Gain.1", 1.0);
    // Added after Gain.1, yet it is the one chosen: the order of the names decides, not that of
    // insertion.
    addDouble(elements, L"Spectro", L"Gain.0", 2.0);
    addDouble(elements, L"Spectro", L"Energy", 3.0, L"eV");
    addText(elements, L"Larkspan", L"B", L"b");
    addInteger(elements, L"Larkspan", L"A", 1);
    Store::ExpParameters axes;
    addDouble(axes, L"X", L"Step", 0.5, L"m");
    Main::FilterParameterInfoList list;
    // The last entry gives no choice, since its only reference is a region pattern.
    list.fillFromParameters(&map, &elements, &axes);
    // Entry 0: the first parameter of the array, its second reference not examined; "*": one per
    // parameter; a region pattern finds nothing, the next reference of its entry does.
    EXPECT_EQ(labels(list), QStringList({"Gain=Spectro/Gain.0", "X : Step=X/Step", "Everything=Larkspan/A",
                                         "Everything=Larkspan/B", "Region=Spectro/Energy"}));
    // The map names no type for this entry, so the type of the stored parameter is used.
    EXPECT_EQ(list[1].getType(), "Double");
    EXPECT_EQ(list[1].getOwnEntry()->getUnit(), "m");
    // A type given in the map wins over the stored one; the own entry still keeps "Integer".
    EXPECT_EQ(list[2].getType(), "word");
    EXPECT_EQ(list[2].getOwnEntry()->getType(), "Integer");
    EXPECT_TRUE(list[4].getOwnEntry()->hasReference("Spectro", "Energy"));
}

// A choice copied out of the list keeps its own entry when the list is refilled (ASan reads it).
TEST_F(FilterChoicesTest, ACopyKeepsItsOwnEntryAfterARefill)
{
    Store::ExpParameters elements;
    // Without Gain parameters the first reference of entry 0 finds nothing and its second, Energy,
    // is used. That is why the copy below has the label "Gain".
    addDouble(elements, L"Spectro", L"Energy", 3.0, L"eV");
    Main::FilterParameterInfoList list;
    list.fillFromParameters(&map, &elements, nullptr);
    ASSERT_FALSE(list.isEmpty());
    const Main::FilterParameterInfo copy = list.first();
    // Refilling and clearing drop the list's own choices; what the copy refers to must survive
    // both.
    list.fillFromMap(&map);
    list.clear();
    ASSERT_NE(copy.getOwnEntry(), nullptr);
    EXPECT_EQ(copy.getOwnEntry()->getLabel(), "Gain");
    EXPECT_EQ(copy.getType(), "Double");
}

}  // namespace

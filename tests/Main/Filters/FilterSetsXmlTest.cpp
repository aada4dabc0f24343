// The stored filter sets: the record and its list, the document written byte for byte, and what the
// readers make of damaged, unusual and hostile documents.
#include "Main/Filters/FilterSet.h"
#include "Main/Filters/FilterXml.h"
#include "Main/Strings/StringConversions.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include "FilterTestSupport.h"
#include "Support/LogCapture.h"

#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

using FilterTest::readSets;
using FilterTest::writeSets;

// Runs the reader for a single "Filter" element on a filter the caller supplies, and returns the
// error text, or an empty string on success. The filter is not cleared first, which the test of
// adding to an existing filter relies on.
QString readFilter(const QByteArray& bytes, Store::FilterDescriptor& filter)
{
    QXmlStreamReader xml(bytes);
    Main::XmlFilter().read(xml, filter);
    return xml.hasError() ? xml.errorString() : QString();
}

Store::FilterItemString stringCondition(const wchar_t* value)
{
    Store::FilterItemString item;
    item.setValue(value);
    return item;
}

// The set of the example document.
Main::FilterSet makeFe()
{
    // Builds in memory what the example document below spells out. The two must be changed
    // together, since one test compares them byte for byte and others use them as input and
    // expected result.
    Main::FilterSet set(L"Fe");
    Store::FilterDescriptor& filter = *set.getFilter();
    // MatchAny appears in the document as "some", not as "any".
    filter.setMatchMode(Store::FilterDescriptor::MatchAny);
    filter.getChannelFilterItems().setActive(true);
    filter.getChannelFilterItems().addItem(stringCondition(L"X"));
    Store::FilterItemRating rating;
    rating.setOp(Store::opGreaterOrEqual);
    rating.setLeftValue(3);
    rating.setIncludeRelated(true);
    // The rating list gets a condition but is never switched on. It is written all the same, with
    // Enabled set to false, so the example covers a list that is filled but inactive.
    filter.getRatingFilterItems().addItem(rating);
    Store::FilterItemParameter parameter;
    parameter.setParameterLabel(L"Bias");
    parameter.setParameterType(L"Double");
    parameter.setParameterKeys({{L"Gap", L"Bias"}});
    // The class of the value has to suit the parameter type set above: the writer leaves out an
    // Int32 value under the type Double and logs an error.
    auto* value = new Store::FilterItemDouble;
    value->setOp(Store::opBetween);
    value->setLeftValue(0.5);
    value->setRightValue(2.0);
    parameter.setItemValue(value);
    filter.getParameterFilterItems().setActive(true);
    filter.getParameterFilterItems().addItem(parameter);
    return set;
}

// One line without white space between elements, 943 bytes long. Other cases replace tag names in
// it or cut it at byte 500, so an edit here moves that cut and may change what those cases test.
const char* const exampleDocument =
    "<FilterSets><FilterSet><Name>Fe</Name><Description></Description><Filter><MatchMode>some</MatchMode>"
    "<FilterItemsString Group=\"Channels\"><Enabled>true</Enabled><FilterItemString><LeftValue>X</LeftValue>"
    "</FilterItemString></FilterItemsString><FilterItemsRating Group=\"Ratings\"><Enabled>false</Enabled>"
    "<FilterItemRating><Op>greater or equal</Op><LeftValue>3</LeftValue><RightValue>0</RightValue>"
    "<Related>true</Related></FilterItemRating></FilterItemsRating><FilterItemsParameter Group=\"Parameter\">"
    "<Enabled>true</Enabled><FilterItemParameter><ExpParameterLabel>Bias</ExpParameterLabel>"
    "<ExpParameterType>Double</ExpParameterType><ExpParameterKeys><ExpParameterKey><ExpElType>Gap</ExpElType>"
    "<ExpElParamName>Bias</ExpElParamName></ExpParameterKey></ExpParameterKeys><FilterItemDouble><Op>between</Op>"
    "<LeftValue>0.5</LeftValue><RightValue>2</RightValue></FilterItemDouble></FilterItemParameter>"
    "</FilterItemsParameter></Filter></FilterSet></FilterSets>";

// Wraps a "Filter" element's content into a one-set document of the set named N.
QByteArray setWith(const char* filterContent)
{
    // The set has a match mode and no Description element, so these documents also show that a
    // description may be missing. The content follows the match mode directly, and a case may
    // still replace that mode in the returned bytes.
    return QByteArray("<FilterSets><FilterSet><Name>N</Name><Filter><MatchMode>all</MatchMode>") + filterContent +
        "</Filter></FilterSet></FilterSets>";
}

class FilterSetsXmlTest : public testing::Test {
protected:
    // Captures error lines of the Main channel from the start of each test, so that a test can
    // also state that nothing was logged.
    FilterSetsXmlTest() { m_log.setLevel(Base::Errlog, L"Main", Base::Error); }
    LogCapture m_log;
};

TEST(FilterSetListTest, NamesIdentifiersAndOwnership)
{
    Main::FilterSetList list;
    EXPECT_EQ(list.nextId(), 0);
    // The sets receive the identifiers 0, 1 and 2 in the order they are added.
    for (const wchar_t* name : {L"Fe", L"Fe(1)", L"Co"}) {
        EXPECT_TRUE(list.add(Main::FilterSet(name)));
    }
    struct Case {
        const wchar_t* base;
        const wchar_t* unique;
    };
    // The number is appended to the whole base and counts up from 1 until the name is free. "Fe"
    // and "Fe(1)" are taken, which gives "Fe(2)"; the base "Fe(1)" is not taken apart and gives
    // "Fe(1)(1)". Case counts, so "fe" is free as it stands.
    for (const Case& c :
         {Case{L"Fe", L"Fe(2)"}, Case{L"Co", L"Co(1)"}, Case{L"fe", L"fe"}, Case{L"Fe(1)", L"Fe(1)(1)"}}) {
        EXPECT_EQ(list.makeUniqueName(c.base), Base::String(c.unique));
    }
    // A duplicate name is refused and not renamed; a caller who wants a free name asks
    // makeUniqueName() first.
    EXPECT_FALSE(list.add(Main::FilterSet(L"Fe")));
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(list.indexOf(L"FE"), -1);
    EXPECT_EQ(list.indexOf(L"Co"), 2);
    EXPECT_EQ(list.find(L"fe"), nullptr);
    EXPECT_EQ(list.at(0)->getId(), 0);
    EXPECT_EQ(list.at(2)->getId(), 2);
    // Removing the middle set keeps the order; its identifier is not given again.
    EXPECT_TRUE(list.remove(L"Fe(1)"));
    EXPECT_FALSE(list.remove(L"Fe(1)"));
    // Names, unlike identifiers, are free again at once after a removal.
    EXPECT_EQ(list.makeUniqueName(L"Fe"), Base::String(L"Fe(1)"));
    EXPECT_TRUE(list.add(Main::FilterSet(L"Ni")));
    EXPECT_EQ(list.at(2)->getName(), Base::String(L"Ni"));
    // The identifiers 0 and 2 are left, so the next is 3: the largest plus one, neither the size
    // of the list nor the gap at 1.
    EXPECT_EQ(list.at(2)->getId(), 3);
    // Removing the largest identifier lets it be given again.
    std::unique_ptr<Main::FilterSet> taken = list.take(L"Ni");
    // take() removes the set from the list and hands it to the caller, who owns it from then on.
    // What remains is 0 and 2, and so 3 comes up again.
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(list.nextId(), 3);
    // Renaming keeps names unique; a renamed set is found by its new name only.
    EXPECT_FALSE(list.rename(0, L"Co"));
    EXPECT_TRUE(list.rename(0, L"Mn"));
    EXPECT_FALSE(list.contains(L"Fe"));
    EXPECT_EQ(list.indexOf(L"Mn"), 0);
    list.clear();
    EXPECT_EQ(list.size(), 0);
    // With no sets left there is no largest identifier and counting restarts at 0.
    EXPECT_EQ(list.nextId(), 0);
}

TEST(FilterSetListTest, ACopyOwnsItsFilterAndNoIdentifier)
{
    Main::FilterSet source = makeFe();
    source.setId(7);
    source.setDescription(L"iron");
    Main::FilterSet copy(source);
    // The identifier -1 marks a set that no list has numbered. Name, description and filter are
    // copied, the identifier 7 is not.
    EXPECT_EQ(copy.getId(), -1);
    EXPECT_EQ(copy.getDescription(), Base::String(L"iron"));
    // Different addresses with equal content show a deep copy. The condition added to the copy
    // next must not reach the source, which keeps its single one.
    EXPECT_NE(copy.getFilter(), source.getFilter());
    EXPECT_EQ(*copy.getFilter(), *source.getFilter());
    copy.getFilter()->getChannelFilterItems().addItem(stringCondition(L"Y"));
    EXPECT_EQ(source.getFilter()->getChannelFilterItems().getItemList().size(), 1u);
    // The list keeps its own copy: the argument stays the caller's.
    Main::FilterSetList list;
    list.add(source);
    EXPECT_NE(list.at(0), &source);
    EXPECT_EQ(source.getId(), 7);
    // The list numbers its own copy from 0 and ignores the 7 of the argument, which stays as it
    // was.
    EXPECT_EQ(list.at(0)->getId(), 0);
    Store::FilterDescriptor other;
    other.setMatchMode(Store::FilterDescriptor::MatchNone);
    copy.setFilter(other);
    EXPECT_EQ(copy.getFilter()->getMatchMode(), Store::FilterDescriptor::MatchNone);
}

TEST_F(FilterSetsXmlTest, TheExampleIsWrittenByteForByteAndReadsBackEqual)
{
    Main::FilterSetList sets;
    sets.add(makeFe());
    const QByteArray bytes = writeSets(sets);
    // The length is checked apart from the text, so a change in size shows as a plain number
    // before the long comparison.
    EXPECT_EQ(bytes.size(), 943);
    EXPECT_EQ(bytes.toStdString(), exampleDocument);
    Main::FilterSetList read;
    EXPECT_EQ(readSets(bytes, read), QString());
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read.at(0)->getName(), Base::String(L"Fe"));
    // Compares filter with filter, which would find a value lost in reading even where the written
    // text is right.
    EXPECT_EQ(*read.at(0)->getFilter(), *sets.at(0)->getFilter());
    // Writing twice gives the same bytes.
    EXPECT_EQ(writeSets(read), bytes);
    EXPECT_THAT(m_log.getErrlogMessages(), IsEmpty());
}

TEST_F(FilterSetsXmlTest, WhatIsWritten)
{
    Main::FilterSetList sets;
    // An empty list writes nothing, not even an empty root element.
    EXPECT_EQ(writeSets(sets).size(), 0);
    sets.add(Main::FilterSet(L"A"));
    // Lists that are inactive and empty are left out, so a new set has just its match mode. The
    // empty description is still written, with a start and an end tag.
    EXPECT_EQ(writeSets(sets).toStdString(),
              "<FilterSets><FilterSet><Name>A</Name><Description></Description><Filter>"
              "<MatchMode>all</MatchMode></Filter></FilterSet></FilterSets>");

    // All thirteen lists active with one condition each: the group order, the fill level seventh.
    Store::FilterDescriptor& all = *sets.at(0)->getFilter();
    // These six lists share one class and differ in the file by their Group attribute alone, so
    // the reader depends on that attribute to tell them apart.
    for (Store::FilterItemsString* list :
         {&all.getChannelFilterItems(), &all.getExperimentFilterItems(), &all.getCommentFilterItems(),
          &all.getDataSetFilterItems(), &all.getSampleFilterItems(), &all.getUserFilterItems()}) {
        list->setActive(true);
        list->addItem(stringCondition(L"s"));
    }
    all.getSavedDateTimeFilterItems().setActive(true);
    all.getSavedDateTimeFilterItems().addItem(Store::FilterItemDateTime());
    all.getRunCycleFilterItems().setActive(true);
    all.getRunCycleFilterItems().addItem(Store::FilterItemInt32());
    all.getScanCycleFilterItems().setActive(true);
    all.getScanCycleFilterItems().addItem(Store::FilterItemInt32());
    all.getRatingFilterItems().setActive(true);
    all.getRatingFilterItems().addItem(Store::FilterItemRating());
    all.getFillLevelFilterItems().setActive(true);
    // The fill level list is switched on without adding a condition, yet an unset entry is
    // expected in the document below; the other lists each get one default condition by hand.
    all.getParameterFilterItems().setActive(true);
    all.getParameterFilterItems().addItem(Store::FilterItemParameter());
    all.getBrickletTypeFilterItems().setActive(true);
    all.getBrickletTypeFilterItems().addItem(Store::FilterItemEnum());
    const QString document = QString::fromUtf8(writeSets(sets));
    QStringList groups;
    // Collects element name and group of each list in document order. The joined text fixes both
    // the sequence and which class belongs to which group.
    QRegularExpressionMatchIterator it =
        QRegularExpression("<(FilterItems\\w+) Group=\"(\\w+)\">").globalMatch(document);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        groups << match.captured(1) + "/" + match.captured(2);
    }
    EXPECT_EQ(groups.join(' ').toStdString(),
              "FilterItemsString/Channels FilterItemsString/Experiments FilterItemsDateTime/Saved "
              "FilterItemsInt32/RunCycles FilterItemsInt32/ScanCycles FilterItemsRating/Ratings "
              "FilterItemsFillLevel/Completeness FilterItemsString/Comments FilterItemsString/DataSets "
              "FilterItemsString/Samples FilterItemsString/Users FilterItemsParameter/Parameter "
              "FilterItemsEnum/BrickletTypes");
    EXPECT_TRUE(document.contains("<FilterItemFillLevel><Op>(unset)</Op></FilterItemFillLevel>"));
    // A parameter condition without keys and value writes an empty key list and then closes; there
    // is no value element.
    EXPECT_TRUE(document.contains("<ExpParameterKeys/></FilterItemParameter>"));
    EXPECT_TRUE(document.contains("<FilterItemEnum><LeftValue>-1</LeftValue></FilterItemEnum>"));
    Main::FilterSetList read;
    EXPECT_EQ(readSets(document.toUtf8(), read), QString());
    // Default conditions must survive as well: unset operators and the enum value -1 have to read
    // back equal to what was written.
    EXPECT_EQ(*read.at(0)->getFilter(), all);
}

// Values that change or keep their form on the way through a document.
TEST_F(FilterSetsXmlTest, ValuesRoundTrip)
{
    // Each case fills a fresh filter, names a piece that must occur in the written bytes, and
    // checks the filter read from those same bytes.
    struct Case {
        const char* what;
        std::function<void(Store::FilterDescriptor&)> fill;
        const char* written;  // a piece of the document
        std::function<void(const Store::FilterDescriptor&)> check;
    };
    const std::vector<Case> cases = {
        {"inactive list keeps its conditions",
         [](Store::FilterDescriptor& f) { f.getSampleFilterItems().addItem(stringCondition(L"S1")); },
         "<FilterItemsString Group=\"Samples\"><Enabled>false</Enabled><FilterItemString><LeftValue>S1</LeftValue>",
         [](const Store::FilterDescriptor& f) {
             // Switching a list off does not lose its conditions, so a user can switch it on again
             // later.
             EXPECT_FALSE(f.getSampleFilterItems().isActive());
             EXPECT_EQ(f.getSampleFilterItems().getItemList().size(), 1u);
         }},
        {"inactive fill level is not written",
         [](Store::FilterDescriptor& f) {
             // The fill level is the exception to the case above: while its list is inactive, the
             // entry is not written, although it holds a real operator.
             Store::FilterItemFillLevel full;
             full.setOp(Store::boolTrue);
             f.getFillLevelFilterItems().addItem(full);
         },
         "<MatchMode>all</MatchMode></Filter>",
         [](const Store::FilterDescriptor& f) {
             // With nothing in the document, the reader leaves the default list, so the operator
             // set here does not come back.
             EXPECT_EQ(f.getFillLevelFilterItems(), Store::FilterItemsFillLevel());
         }},
        {"doubles keep six digits",
         [](Store::FilterDescriptor& f) {
             Store::FilterItemParameter p;
             p.setParameterType(L"Double");
             auto* d = new Store::FilterItemDouble;
             // Six significant digits are written: 0.1234567 becomes 0.123457, and 1234567 becomes
             // 1.23457e+06. The loss happens once, in writing, and the reader must then give
             // exactly the shortened values.
             d->setLeftValue(0.1234567);
             d->setRightValue(1234567.0);
             p.setItemValue(d);
             f.getParameterFilterItems().addItem(p);
         },
         "<LeftValue>0.123457</LeftValue><RightValue>1.23457e+06</RightValue>",
         [](const Store::FilterDescriptor& f) {
             // The typed getter gives a null pointer when the value is of another class, so the
             // assertion checks the class before the numbers.
             const Store::FilterItemDouble* d = f.getParameterFilterItems().getItemList().at(0).itemValueDouble();
             ASSERT_NE(d, nullptr);
             EXPECT_EQ(d->leftValue(), 0.123457);
             EXPECT_EQ(d->rightValue(), 1.23457e+06);
         }},
        {"Integer parameter takes a 32-bit value",
         [](Store::FilterDescriptor& f) {
             Store::FilterItemParameter p;
             p.setParameterType(L"Integer");
             auto* i = new Store::FilterItemInt32;
             i->setOp(Store::opLess);
             // The smallest 32-bit integer is written as a subtraction because 2147483648 does not
             // fit an int, so negating it would not have type int.
             i->setLeftValue(-2147483647 - 1);
             p.setItemValue(i);
             f.getParameterFilterItems().addItem(p);
         },
         "<ExpParameterType>Integer</ExpParameterType><ExpParameterKeys/><FilterItemInt32><Op>less than</Op>"
         "<LeftValue>-2147483648</LeftValue>",
         [](const Store::FilterDescriptor& f) {
             const Store::FilterItemParameter& p = f.getParameterFilterItems().getItemList().at(0);
             EXPECT_EQ(p.parameterType(), Base::String(L"Integer"));
             ASSERT_NE(p.itemValueInt32(), nullptr);
             EXPECT_EQ(p.itemValueInt32()->leftValue(), -2147483647 - 1);
         }},
        {"unset match mode",
         [](Store::FilterDescriptor& f) { f.setMatchMode(Store::FilterDescriptor::MatchUndefined); },
         "<MatchMode>(unset)</MatchMode>",
         [](const Store::FilterDescriptor& f) {
             EXPECT_EQ(f.getMatchMode(), Store::FilterDescriptor::MatchUndefined);
         }},
        {"64-bit values and a date-time parameter value",
         [](Store::FilterDescriptor& f) {
             Store::FilterItemParameter p;
             // A date-time value is stored under the type Int64. It is written as FilterItemInt64
             // and comes back through itemValueInt64(), so the number survives but the date-time
             // class does not.
             p.setParameterType(L"Int64");
             auto* t = new Store::FilterItemDateTime;
             t->setOp(Store::opGreater);
             t->setLeftValue(INT64_C(-9223372036854775807) - 1);
             p.setItemValue(t);
             f.getParameterFilterItems().addItem(p);
         },
         "<FilterItemInt64><Op>greater than</Op><LeftValue>-9223372036854775808</LeftValue>",
         [](const Store::FilterDescriptor& f) {
             const Store::FilterItemInt64* v = f.getParameterFilterItems().getItemList().at(0).itemValueInt64();
             ASSERT_NE(v, nullptr);
             EXPECT_EQ(v->leftValue(), INT64_C(-9223372036854775807) - 1);
         }},
    };
    // Each case must read without an error and give one set before its check looks at the filter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Main::FilterSetList sets;
        Main::FilterSet set(L"N");
        c.fill(*set.getFilter());
        sets.add(set);
        const QByteArray bytes = writeSets(sets);
        EXPECT_TRUE(bytes.contains(c.written)) << bytes.toStdString();
        Main::FilterSetList read;
        EXPECT_EQ(readSets(bytes, read), QString());
        ASSERT_EQ(read.size(), 1);
        c.check(*read.at(0)->getFilter());
    }
    // Applies to all cases together: shortened numbers, unset modes and dropped fill levels are
    // normal and must not be logged.
    EXPECT_THAT(m_log.getErrlogMessages(), IsEmpty());
}

// Whatever a name, description or value holds, the document reads back; forbidden characters
// arrive as U+FFFD.
TEST_F(FilterSetsXmlTest, EveryWrittenDocumentReadsBack)
{
    struct Case {
        std::wstring text;
        std::wstring readBack;
    };
    // The literals are split after some hex escapes because letters such as b, c and e would
    // otherwise be taken as further hex digits. An XML reader turns a plain CR or CR LF into LF,
    // so the two carriage return cases pass only if the writer escapes CR. Each lone surrogate
    // becomes one U+FFFD, while the character U+1F600 is kept.
    const std::vector<Case> cases = {
        {L"a\x01"
         L"b\x1f"
         L"c",
         L"a\xfffd"
         L"b\xfffd"
         L"c"},
        {L"vt\x0b"
         L"ff\x0c"
         L"end",
         L"vt\xfffd"
         L"ff\xfffd"
         L"end"},
        {L"crlf\r\n lone cr\r", L"crlf\r\n lone cr\r"},
        {L"tab\tlf\ncr\rend", L"tab\tlf\ncr\rend"},
        {L"\xfffe\xffff", L"\xfffd\xfffd"},
        {L"lone \xd800 high", L"lone \xfffd high"},
        {L"lone \xdc00 low", L"lone \xfffd low"},
        {L"pair \x1F600 kept", L"pair \x1F600 kept"},
        {L"<&>\"' ]]> markup", L"<&>\"' ]]> markup"},
        {L"  blanks kept  ", L"  blanks kept  "},
    };
    for (const Case& c : cases) {
        // The trace shows the expected text and not the raw one, whose control characters or lone
        // surrogates could spoil the output.
        SCOPED_TRACE(Base::String(c.readBack).getString(false));
        Main::FilterSetList sets;
        // The same text goes into name, description, condition value, parameter label and both
        // parts of a key, since each is written at its own place. The added mark gives the name a
        // character after the text; in the others the text also ends the element, which matters
        // for trailing blanks and CR.
        Main::FilterSet set(Base::String(c.text) + L"#");
        set.setDescription(c.text);
        set.getFilter()->getCommentFilterItems().addItem(stringCondition(c.text.c_str()));
        Store::FilterItemParameter p;
        p.setParameterLabel(c.text);
        p.setParameterKeys({{c.text, c.text}});
        set.getFilter()->getParameterFilterItems().addItem(p);
        sets.add(set);
        Main::FilterSetList read;
        EXPECT_EQ(readSets(writeSets(sets), read), QString());
        ASSERT_EQ(read.size(), 1);
        const Base::String expected(c.readBack);
        EXPECT_EQ(read.at(0)->getName(), expected + L"#");
        EXPECT_EQ(read.at(0)->getDescription(), expected);
        EXPECT_EQ(read.at(0)->getFilter()->getCommentFilterItems().getItemList().at(0).value(), expected);
        const Store::FilterItemParameter& readParameter =
            read.at(0)->getFilter()->getParameterFilterItems().getItemList().at(0);
        EXPECT_EQ(readParameter.parameterLabel(), expected);
        // Only the second part of the key pair is compared; the first holds the same text.
        EXPECT_EQ(readParameter.parameterKeys().at(0).second, expected);
    }
}

TEST_F(FilterSetsXmlTest, ADoubleParameterWithAnIntegerValueIsWrittenWithoutItAndLogged)
{
    Main::FilterSetList sets;
    Main::FilterSet set(L"N");
    Store::FilterItemParameter p;
    p.setParameterLabel(L"Bias");
    p.setParameterType(L"Double");
    // An Int32 value under the type Double is the mismatch being tested.
    p.setItemValue(new Store::FilterItemInt32);
    set.getFilter()->getParameterFilterItems().addItem(p);
    sets.add(set);
    const QByteArray bytes = writeSets(sets);
    // The label, type and empty key list are still written, and just the value is missing. The log
    // line names label and type, so the condition can be found.
    EXPECT_TRUE(bytes.contains("<ExpParameterType>Double</ExpParameterType><ExpParameterKeys/></FilterItemParameter>"));
    EXPECT_THAT(m_log.getErrlogMessages(Base::Error),
                ElementsAre("FilterSets: Parameter >Bias< - Unexpected parameter type >Double<"));
}

// Documents as a reader may find them, with what it keeps and what it logs.
TEST_F(FilterSetsXmlTest, DocumentsRead)
{
    // Both times are built in local time, so the case gives the same result in whatever time zone
    // the test runs.
    const QString midDay = QString::number(QDateTime(QDate(2024, 3, 5), QTime(12, 30)).toSecsSinceEpoch());
    const qint64 midnight = QDateTime(QDate(2024, 3, 5), QTime(0, 0)).toSecsSinceEpoch();
    struct Case {
        const char* what;
        QByteArray document;
        std::vector<std::string> names;
        bool error;
        std::vector<std::string> log;
        std::function<void(const Main::FilterSetList&)> check;
    };
    // Returns a reference into the list, valid as long as the list given to the check lives.
    const auto first = [](const Main::FilterSetList& sets) -> const Store::FilterDescriptor& {
        return *sets.at(0)->getFilter();
    };
    // Tolerated without an error are white space, comments, processing instructions, repeated
    // names and unknown texts. Of two sets named A the first wins. Two sets without a Name element
    // both become "unnamed", so one of them is kept, while an empty Name element keeps its empty
    // name. A match mode with the wrong case, "All", reads as -1.
    const std::vector<Case> cases = {
        {"ExpElParameterKey reads like ExpParameterKey",
         QByteArray(exampleDocument).replace("ExpParameterKey>", "ExpElParameterKey>"),
         {"Fe"},
         false,
         {},
         [&](const Main::FilterSetList& sets) { EXPECT_EQ(first(sets), *makeFe().getFilter()); }},
        {"indented with comments",
         "<?xml version=\"1.0\"?>\n<!-- saved -->\n<FilterSets>\n  <FilterSet>\n    <Name>Fe</Name>\n"
         "    <!-- the filter -->\n    <Filter>\n      <MatchMode>some</MatchMode>\n"
         "      <FilterItemsString Group=\"Channels\">\n        <Enabled>true</Enabled>\n"
         "        <FilterItemString><LeftValue>X</LeftValue></FilterItemString>\n      </FilterItemsString>\n"
         "      <FilterItemsRating Group=\"Ratings\"><Enabled>false</Enabled><FilterItemRating>\n"
         "        <Op>greater or equal</Op><LeftValue>3</LeftValue><RightValue>0</RightValue><Related>true</Related>\n"
         "      </FilterItemRating></FilterItemsRating>\n      <FilterItemsParameter Group=\"Parameter\">\n"
         "        <Enabled>true</Enabled><FilterItemParameter><ExpParameterLabel>Bias</ExpParameterLabel>\n"
         "        <ExpParameterType>Double</ExpParameterType><ExpParameterKeys>\n          <ExpParameterKey>\n"
         "            <ExpElType>Gap</ExpElType><ExpElParamName>Bias</ExpElParamName>\n          </ExpParameterKey>\n"
         "        </ExpParameterKeys><FilterItemDouble><?pi x?><Op>between</Op><LeftValue>0.5</LeftValue>\n"
         "        <RightValue>2</RightValue></FilterItemDouble></FilterItemParameter>\n      </FilterItemsParameter>\n"
         "    </Filter>\n  </FilterSet>\n</FilterSets>\n",
         {"Fe"},
         false,
         {},
         [&](const Main::FilterSetList& sets) { EXPECT_EQ(first(sets), *makeFe().getFilter()); }},
        {"duplicate names and a set without a name",
         "<FilterSets><FilterSet><Name>A</Name><Description>first</Description></FilterSet>"
         "<FilterSet><Name>A</Name><Description>second</Description></FilterSet><FilterSet/><FilterSet/>"
         "<FilterSet><Name></Name></FilterSet></FilterSets>",
         {"A", "unnamed", ""},
         false,
         {},
         [](const Main::FilterSetList& sets) { EXPECT_EQ(sets.at(0)->getDescription(), Base::String(L"first")); }},
        {"unknown match mode",
         setWith("").replace("<MatchMode>all", "<MatchMode>All"),
         {"N"},
         false,
         {},
         [&](const Main::FilterSetList& sets) { EXPECT_EQ(first(sets).getMatchMode(), -1); }},
        {"'is' at mid-day becomes the day",
         setWith("<FilterItemsDateTime Group=\"Saved\"><Enabled>true</Enabled><FilterItemDateTime><Op>is</Op>"
                 "<LeftValue>" +
                 midDay.toLatin1() + "</LeftValue><RightValue>" + midDay.toLatin1() +
                 "</RightValue></FilterItemDateTime></FilterItemsDateTime>"),
         {"N"},
         false,
         {},
         [&](const Main::FilterSetList& sets) {
             const Store::FilterItemDateTime& t = first(sets).getSavedDateTimeFilterItems().getItemList().at(0);
             EXPECT_EQ(t.op(), Store::opEqual);
             // For the operator "is", the left value moves from 12:30 back to 00:00 of the same
             // day, while the right value stays at 12:30.
             EXPECT_EQ(t.leftValue(), midnight);
             EXPECT_EQ(t.rightValue(), midDay.toLongLong());
         }},
        {"bad numbers, texts and flags read as their defaults",
         setWith("<FilterItemsInt32 Group=\"RunCycles\"><Enabled>TRUE</Enabled><FilterItemInt32><Op>less  than</Op>"
                 "<LeftValue>99999999999999999999</LeftValue><RightValue>0x10</RightValue></FilterItemInt32>"
                 "<FilterItemInt32/></FilterItemsInt32><FilterItemsFillLevel Group=\"Completeness\"><Enabled>true"
                 "</Enabled><FilterItemFillLevel><Op>true</Op></FilterItemFillLevel></FilterItemsFillLevel>"),
         {"N"},
         false,
         {},
         [&](const Main::FilterSetList& sets) {
             const Store::FilterItemsInt32& runs = first(sets).getRunCycleFilterItems();
             // The flag must be exactly "true"; "TRUE" reads as false.
             EXPECT_FALSE(runs.isActive());
             ASSERT_EQ(runs.getItemList().size(), 2u);
             // The doubled blank makes the operator unknown, the twenty-digit number does not fit,
             // and 0x10 is not decimal. All three fall back, so the condition equals a new one.
             // The empty element after it still counts as a second condition.
             EXPECT_EQ(runs.getItemList()[0], Store::FilterItemInt32());
             EXPECT_TRUE(first(sets).getFillLevelFilterItems().hasActiveEntries());
         }},
        {"FilterItemsBoolean ends the reading",
         setWith("<FilterItemsString Group=\"Users\"><Enabled>true</Enabled></FilterItemsString><FilterItemsBoolean "
                 "Group=\"Users\"/><FilterItemsString Group=\"Samples\"><Enabled>true</Enabled></FilterItemsString>"),
         {"N"},
         true,
         {"FilterSets: Filter item >Filter< - Unexpected element >FilterItemsBoolean<"},
         [&](const Main::FilterSetList& sets) {
             // Reading stops at the unexpected element: Users, which stands before it, is kept,
             // and Samples, which stands after it, is never reached.
             EXPECT_TRUE(first(sets).getUserFilterItems().isActive());
             EXPECT_FALSE(first(sets).getSampleFilterItems().isActive());
         }},
        {"group Saved in FilterItemsString",
         setWith("<FilterItemsString Group=\"Users\"><Enabled>true</Enabled><FilterItemString><LeftValue>u</LeftValue>"
                 "</FilterItemString></FilterItemsString><FilterItemsString Group=\"Saved\"><Enabled>true</Enabled>"
                 "</FilterItemsString>"),
         {"N"},
         true,
         {"FilterSets: Unexpected filter group >FilterItemsString - Saved<",
          "FilterSets: Filter item >Filter< - Unexpected element >Enabled<"},
         [&](const Main::FilterSetList& sets) {
             // A group that does not belong to its element gives two log lines: one for the group,
             // and one for its Enabled child, which is then met as a child of Filter. The list
             // read before it stays.
             EXPECT_EQ(first(sets).getUserFilterItems().getItemList().size(), 1u);
         }},
        {"unexpected child of FilterItemInt32: no line",
         setWith("<FilterItemsInt32 Group=\"ScanCycles\"><FilterItemInt32><Op>is</Op><Bogus/><LeftValue>4</LeftValue>"
                 "</FilterItemInt32></FilterItemsInt32>"),
         {"N"},
         true,
         {},
         [&](const Main::FilterSetList& sets) {
             // The condition being read is still appended, with what it had.
             ASSERT_EQ(first(sets).getScanCycleFilterItems().getItemList().size(), 1u);
             // The operator stood before the unexpected element and is kept; the 4 stood after it,
             // so the left value is still 0.
             EXPECT_EQ(first(sets).getScanCycleFilterItems().getItemList()[0].op(), Store::opEqual);
             EXPECT_EQ(first(sets).getScanCycleFilterItems().getItemList()[0].leftValue(), 0);
         }},
        {"unexpected child of FilterItemRating: its line",
         setWith(
             "<FilterItemsRating Group=\"Ratings\"><FilterItemRating><Bogus/></FilterItemRating></FilterItemsRating>"),
         {"N"},
         true,
         {"FilterSets: Filter item >FilterItemRating< - Unexpected element >Bogus<"},
         nullptr},
        {"unexpected child of a key names the parameter",
         setWith("<FilterItemsParameter Group=\"Parameter\"><FilterItemParameter><ExpParameterKeys><Key/>"
                 "</ExpParameterKeys></FilterItemParameter></FilterItemsParameter>"),
         {"N"},
         true,
         {"FilterSets: Filter item >FilterItemParameter< - Unexpected element >Key<"},
         nullptr},
        {"a text child holding an element",
         "<FilterSets><FilterSet><Name>A<b/></Name></FilterSet><FilterSet><Name>B</Name></FilterSet></FilterSets>",
         {"A"},
         true,
         {},
         nullptr},
        {"cut off inside the filter",
         QByteArray(exampleDocument).left(500),
         {"Fe"},
         true,
         {},
         [](const Main::FilterSetList& sets) {
             // Byte 500 falls inside the Enabled start tag of the parameter list. The channel list
             // is complete by then, and the unfinished set is still added to the list.
             EXPECT_EQ(sets.at(0)->getFilter()->getChannelFilterItems().getItemList().size(), 1u);
         }},
        {"trailing bytes after the document are not read",
         QByteArray(exampleDocument) + "<x",
         {"Fe"},
         false,
         {},
         nullptr},
        {"another root",
         "<Filter><MatchMode>none</MatchMode></Filter>",
         {},
         true,
         {"FilterSets: Filter item >FilterSets< - Unexpected element >Filter<"},
         nullptr},
        {"not XML", "garbage", {}, true, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A capture of its own for each case, so lines logged by one case are not counted in the
        // next.
        LogCapture log;
        log.setLevel(Base::Errlog, L"Main", Base::Error);
        Main::FilterSetList sets;
        // Sets and error are independent results: a document may report an error and still deliver
        // the sets read up to that point, so both are compared.
        EXPECT_EQ(!readSets(c.document, sets).isEmpty(), c.error);
        std::vector<std::string> names;
        for (int i = 0; i < sets.size(); ++i) {
            names.push_back(Main::toQString(sets.at(i)->getName()).toStdString());
        }
        EXPECT_THAT(names, ElementsAreArray(c.names));
        EXPECT_THAT(log.getErrlogMessages(Base::Error), ElementsAreArray(c.log));
        // Some cases have no check, and the checks take the first set, so they need at least one.
        // A set missing by mistake is already reported by the comparison of names above.
        if (c.check && sets.size() > 0) {
            c.check(sets);
        }
    }
}

TEST_F(FilterSetsXmlTest, TheSingleFilterReaderAddsToWhatTheFilterHolds)
{
    Store::FilterDescriptor filter;
    // The condition A is there before reading and the list is still inactive, which lets the test
    // tell adding from replacing.
    filter.getChannelFilterItems().addItem(stringCondition(L"A"));
    EXPECT_EQ(readFilter("<Filter><MatchMode>none</MatchMode><FilterItemsString Group=\"Channels\"><Enabled>true"
                         "</Enabled><FilterItemString><LeftValue>B</LeftValue></FilterItemString></FilterItemsString>"
                         "<FilterItemsString Group=\"Channels\"><FilterItemString><LeftValue>C</LeftValue>"
                         "</FilterItemString></FilterItemsString></Filter>",
                         filter),
              QString());
    EXPECT_EQ(filter.getMatchMode(), Store::FilterDescriptor::MatchNone);
    // The second Channels element has no Enabled child. It must leave the flag set by the first
    // one alone and merely add its condition.
    EXPECT_TRUE(filter.getChannelFilterItems().isActive());
    std::vector<Base::String> values;
    for (const Store::FilterItemString& item : filter.getChannelFilterItems().getItemList()) {
        values.push_back(item.value());
    }
    // The order is that of arrival: what the filter held, then the first element, then the second.
    EXPECT_THAT(values, ElementsAre(L"A", L"B", L"C"));
}

TEST(FilterXmlTextsTest, TheSixConversions)
{
    const char* const operators[] = {"less than",        "less or equal", "is",     "is not",
                                     "greater or equal", "greater than",  "between"};
    // The valid operators are 0 to 6, and the loop goes past both ends. Outside them the text is
    // "(unset)", which reads as -1, so -2 and 7 do not come back as themselves.
    for (int op = -2; op <= 7; ++op) {
        const QString text = Main::comparisonOperatorToText(op);
        EXPECT_EQ(text, op >= 0 && op <= 6 ? QString(operators[op]) : QString("(unset)"));
        EXPECT_EQ(Main::comparisonOperatorFromText(text), op >= 0 && op <= 6 ? op : -1);
    }
    // One loop serves two ranges: 0 and 1 are valid for the boolean, 0 to 2 for the match mode.
    // The value 2 is thus -1 for the first and still 2 for the second.
    for (int value = -2; value <= 3; ++value) {
        EXPECT_EQ(Main::booleanSpecifierFromText(Main::booleanSpecifierToText(value)),
                  value >= 0 && value <= 1 ? value : -1);
        EXPECT_EQ(Main::matchModeFromText(Main::matchModeToText(value)), value >= 0 && value <= 2 ? value : -1);
    }
    EXPECT_EQ(Main::matchModeToText(1), "some");
    EXPECT_EQ(Main::booleanSpecifierToText(1), "true");
    // Texts are compared exactly, with case and blanks. "(unset)" reads as -1 like any unknown
    // text, which fits what the writers give for an unset value.
    for (const char* text : {"Is", " is", "is ", "(unset)", "", "True"}) {
        EXPECT_EQ(Main::comparisonOperatorFromText(text), -1) << text;
        EXPECT_EQ(Main::booleanSpecifierFromText(text), -1) << text;
    }
}

}  // namespace

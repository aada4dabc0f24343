/*
 * Checks the snapshots that hold parameter values as of one moment of a recording, and the look-up
 * tables that go from a type to names. The helpers build chunks in memory field by field; the
 * chunk readers read them, and the tests apply them to a snapshot and compare its tree and time
 * stamp. Element snapshots start from an EEPA chunk and take modifications and foreign parameters,
 * while axis snapshots start empty and take marker texts. Each test builds its own objects, so no
 * state passes between tests. Within a test the order of calls counts, because the expected names,
 * values and times build on the steps before.
 */
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"

#include "Base/Core/Exception.h"
#include "Base/Units/UnitType.h"
#include "Base/Values/Value.h"
#include "Store/Chunkfile/Model/ResultStoreException.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParamMod.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkEEParams.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Filters/TypeLookupTable.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Store/Markup/Core/PackageName.h"
#include "Support/LogCapture.h"
#include "Support/LoggedTexts.h"
#include "Support/StoreChunkImages.h"
#include "Support/ThrownMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Store;
using namespace StoreChunks;
using LogTexts::errlogged;
using LogTexts::traced;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// The three times differ so that a stamp shows which kind of chunk was applied last. Tests add
// small offsets to tell the steps apart, so markerTime + 3 stands for 3003.
const int32_t paramsTime = 1000;
const int32_t modTime = 2000;
const int32_t markerTime = 3000;

// Each count must match what follows it: 2 instances, then Scan with 2 parameters and Tip with 1.
// That makes the 3 parameters the tests expect at the start, so an entry added here also changes
// the counts and name lists below.
std::unique_ptr<DSPFInChunkEEParams> eeParams()
{
    Fields body;
    body.addSignature().addInt32(2);
    body.addString(u"Scan").addInt32(2);
    addParameterEntry(body, u"Gain", u"V", longValue(3));
    addParameterEntry(body, u"Mode", u"", stringValue(u"fast"));
    body.addString(u"Tip").addInt32(1);
    addParameterEntry(body, u"Bias", u"V", doubleValue(0.5));
    return readChunk<DSPFInChunkEEParams>("EEPA", body, paramsTime);
}

// The caller owns the chunk. Where a test passes marker(...).get() straight into a call, the chunk
// lives just until that statement ends.
std::unique_ptr<DSPFInChunkMarker> marker(const std::u16string& text, int32_t timeStamp = markerTime)
{
    return readChunk<DSPFInChunkMarker>("MARK", markerBody(text), timeStamp);
}

std::vector<std::wstring> parameterNames(const ExpParameterSnapshot& snapshot, const Base::String& set)
{
    std::vector<std::wstring> names;
    // The query returns inactive parameters too. The suffix marks them, as a removed parameter
    // would otherwise look like one still in force.
    for (const ExpParameter* parameter : snapshot.getParameters(set, L"*", -1)) {
        names.push_back(parameter->getName() + (parameter->isActive() ? L"" : L" (inactive)"));
    }
    return names;
}

TEST(ExpElParameterSnapshotTest, BuiltFromAnEEParamsChunkWithItsTime)
{
    // The chunk is destroyed when this statement ends, so the checks below also need the snapshot
    // to keep the parameters alive without it.
    const ExpElParameterSnapshot snapshot(eeParams().get());
    EXPECT_EQ(snapshot.getTimeStamp(), paramsTime);
    EXPECT_EQ(snapshot.getCountParameters(), 3);
    EXPECT_THAT(parameterNames(snapshot, L"Scan"), ElementsAre(L"Gain", L"Mode"));
    const ExpParameter* gain = snapshot.getExpParameters()->getParameter(L"Scan", L"Gain");
    // Stops the test here on null, before gain is dereferenced.
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->getValue()->toInt(), 3);
    EXPECT_EQ(gain->getUnitType(), Base::UnitType::Volt);
    EXPECT_EQ(snapshot.getExpParameters()->getParameter(L"Tip", L"Bias")->getValue()->toDouble(), 0.5);
}

TEST(ExpElParameterSnapshotTest, ModificationsAndMarkersChangeItAndStampIt)
{
    const auto chunk = eeParams();
    ExpElParameterSnapshot snapshot(chunk.get());
    // Asks for the tree afresh at each check. A change can give the snapshot another tree, so a
    // pointer kept from before could show old values.
    const auto tree = [&snapshot] { return snapshot.getExpParameters(); };

    snapshot.applyParameterModification(
        readChunk<DSPFInChunkEEParamMod>("PMOD", eeParamModBody(u"Scan", u"Gain", u"V", longValue(7)), modTime).get());
    EXPECT_EQ(snapshot.getTimeStamp(), modTime);
    EXPECT_EQ(tree()->getParameter(L"Scan", L"Gain")->getValue()->toInt(), 7);
    // The chunk's own records stay as they were read.
    EXPECT_EQ(chunk->getParameters().getParameter(L"Scan", L"Gain")->getValue()->toInt(), 3);
    // A missing parameter is added.
    snapshot.applyParameterModification(
        readChunk<DSPFInChunkEEParamMod>("PMOD", eeParamModBody(u"Tip", u"Height", u"m", doubleValue(2.5)), modTime + 1)
            .get());
    EXPECT_EQ(snapshot.getTimeStamp(), modTime + 1);
    EXPECT_EQ(tree()->getParameter(L"Tip", L"Height")->getValue()->toDouble(), 2.5);

    // The marker readers give the fields and their chunk's time.
    ForeignParameterAction foreign;
    // After the dash come unit, type, value and name, split by semicolons, so V;Double;1.5;Bias
    // gives Bias with 1.5 in volts. The name is last in the text but first in the arguments of
    // addForeignParameter.
    const auto addition = marker(u"ZELB$FOREIGN_PARAM_ADDITION-V;Double;1.5;Bias", markerTime);
    ASSERT_TRUE(addition->parseForeignParameterAction(&foreign));
    snapshot.addForeignParameter(foreign.name, foreign.unit, foreign.typeName, foreign.valueText,
                                 addition->getHeaderInformation().getTimeStamp());
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime);
    EXPECT_EQ(tree()->getParameter(L"-Foreign", L"Bias")->getValue()->toDouble(), 1.5);

    snapshot.updateForeignParameter(L"Bias", L"V", L"Double", L"2.5", markerTime + 1);
    EXPECT_EQ(tree()->getParameter(L"-Foreign", L"Bias")->getValue()->toDouble(), 2.5);
    // Count is not in the set yet, so the update adds it, just as a modification adds a missing
    // parameter.
    snapshot.updateForeignParameter(L"Count", L"", L"Integer", L"4", markerTime + 2);
    EXPECT_EQ(tree()->getParameter(L"-Foreign", L"Count")->getValue()->toInt(), 4);
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime + 2);

    // Removal keeps the entry and marks it inactive, which is why Bias is still listed beside
    // Count.
    snapshot.removeForeignParameter(L"Bias", markerTime + 3);
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime + 3);
    EXPECT_THAT(parameterNames(snapshot, L"-Foreign"), ElementsAre(L"Bias (inactive)", L"Count"));

    ParameterArrayAction resize;
    // The three numbers at the end are read as number 1, old size 3 and new size 1.
    ASSERT_TRUE(marker(u"ZELB$PARAMETER_ARRAY_RESIZE_END-Gain%Arr%t%1%3%1")->parseParameterArrayAction(&resize));
    // The elements of an array are ordinary foreign parameters with the index after a dot. All
    // three must be present before the resize, which finds them by the array name Gain.
    snapshot.addForeignParameter(L"Gain.0", L"", L"Integer", L"0", markerTime);
    snapshot.addForeignParameter(L"Gain.1", L"", L"Integer", L"1", markerTime);
    snapshot.addForeignParameter(L"Gain.2", L"", L"Integer", L"2", markerTime);
    snapshot.resizeParameterArray(L"-Foreign", resize.parameterName, resize.number, resize.oldSize, resize.newSize,
                                  markerTime + 4);
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime + 4);
    // Shrinking from 3 to 1 keeps Gain.0 and takes Gain.1 and Gain.2 out of the list altogether,
    // unlike the removed Bias, which stays as inactive.
    EXPECT_THAT(parameterNames(snapshot, L"-Foreign"), ElementsAre(L"Bias (inactive)", L"Count", L"Gain.0"));
}

TEST(ExpElParameterSnapshotTest, ForeignParametersOfUnknownTypeOrAbsentNames)
{
    ExpElParameterSnapshot snapshot(eeParams().get());
    // The capture is open from the first call, so the list of exactly two messages at the end also
    // shows that the unknown type and the refused text write nothing to this trace.
    LogCapture capture;
    capture.setLevel(Base::Trace, getPackageName(), Base::Info);
    // A type the factory does not know changes nothing, not even the time.
    snapshot.addForeignParameter(L"X", L"", L"Colour", L"red", markerTime);
    snapshot.updateForeignParameter(L"X", L"", L"Colour", L"red", markerTime);
    EXPECT_EQ(snapshot.getTimeStamp(), paramsTime);
    // Not even an empty set may be left behind by the two calls with the unknown type.
    EXPECT_EQ(snapshot.getExpParameters()->getParameterSet(L"-Foreign"), nullptr);
    // A text the factory refuses throws, the snapshot unchanged.
    EXPECT_ANY_THROW(snapshot.addForeignParameter(L"X", L"", L"Integer", L"abc", markerTime));
    EXPECT_EQ(snapshot.getTimeStamp(), paramsTime);
    EXPECT_EQ(snapshot.getCountParameters(), 3);

    snapshot.addForeignParameter(L"X", L"", L"Integer", L"1", markerTime);
    // A second addition under a held name writes a warning and replaces the value, 1 by 2. It
    // makes no second entry, so the count below is 3 + 1 = 4.
    snapshot.addForeignParameter(L"X", L"", L"Integer", L"2", markerTime + 1);
    EXPECT_EQ(snapshot.getExpParameters()->getParameter(L"-Foreign", L"X")->getValue()->toInt(), 2);
    // Removing an absent name is just noted in the trace, yet the stamp moves to 3002. An unknown
    // type, in contrast, leaves the time alone.
    snapshot.removeForeignParameter(L"Absent", markerTime + 2);
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime + 2);
    EXPECT_EQ(snapshot.getCountParameters(), 4);
    EXPECT_THAT(traced(capture),
                ElementsAre("Warning: ExpParameterSet::addParameter(): Parameter X already exists",
                            "Info: ExpParameters::removeParameter(..): unknown parameter >-Foreign:Absent<"));
}

TEST(ExpElParameterSnapshotTest, ClonesDropInactiveParametersAndKeepTheTime)
{
    ExpElParameterSnapshot snapshot(eeParams().get());
    snapshot.addForeignParameter(L"A", L"", L"Integer", L"1", markerTime);
    snapshot.addForeignParameter(L"B", L"", L"Integer", L"2", markerTime);
    snapshot.removeForeignParameter(L"A", markerTime + 5);
    // clone() returns a raw pointer that the caller must delete, so it goes into a unique_ptr at
    // once.
    std::unique_ptr<ExpElParameterSnapshot> clone(snapshot.clone());
    EXPECT_EQ(clone->getTimeStamp(), markerTime + 5);
    EXPECT_THAT(parameterNames(*clone, L"-Foreign"), ElementsAre(L"B"));
    // The 3 parameters of the chunk and B make 4. A is not counted, since the clone drops it
    // instead of carrying it as inactive.
    EXPECT_EQ(clone->getCountParameters(), 4);
    // The clone is independent of its source.
    snapshot.updateForeignParameter(L"B", L"", L"Integer", L"9", markerTime + 6);
    EXPECT_EQ(clone->getExpParameters()->getParameter(L"-Foreign", L"B")->getValue()->toInt(), 2);
    // The expected snapshot never held A and is stamped 0, while the clone is stamped 3005. The
    // texts can be equal only if toString leaves the time out and the clone keeps no trace of A.
    EXPECT_EQ(clone->toString(), [&] {
        ExpElParameterSnapshot expected(eeParams().get());
        expected.addForeignParameter(L"B", L"", L"Integer", L"2", 0);
        return expected.toString();
    }());
}

TEST(ExpElParameterSnapshotTest, FrozenCopiesShareTheTreeUntilTheSnapshotChanges)
{
    const auto chunk = eeParams();
    ExpElParameterSnapshot snapshot(chunk.get());
    // Compares the frozen copy with a clone at once, while the snapshot is still in the same
    // state; after a later change the two could rightly differ.
    const auto freeze = [&snapshot] {
        std::unique_ptr<ExpElParameterSnapshot> frozen(snapshot.freeze());
        // What a clone of the same moment holds.
        const std::unique_ptr<ExpElParameterSnapshot> clone(snapshot.clone());
        EXPECT_EQ(frozen->toString(), clone->toString());
        EXPECT_EQ(frozen->getTimeStamp(), snapshot.getTimeStamp());
        return frozen;
    };
    const auto gain = [](const ExpElParameterSnapshot& from) {
        return from.getExpParameters()->getParameter(L"Scan", L"Gain")->getValue()->toInt();
    };

    const auto first = freeze();
    // Nothing has changed yet, so the frozen copy shares the chunk's own tree: the addresses are
    // equal, not just the contents. The chunk is kept in a variable so that its addresses can be
    // compared throughout the test.
    EXPECT_EQ(first->getExpParameters(), &chunk->getParameters());
    snapshot.applyParameterModification(
        readChunk<DSPFInChunkEEParamMod>("PMOD", eeParamModBody(u"Scan", u"Gain", u"V", longValue(7)), modTime).get());
    const auto second = freeze();
    // The modification gave the snapshot a tree of its own, and freezing shares that tree without
    // copying it.
    EXPECT_EQ(second->getExpParameters(), snapshot.getExpParameters());
    // The change copied the set it touched; the other set is still the chunk's.
    EXPECT_NE(second->getExpParameters()->getParameterSet(L"Scan"), chunk->getParameters().getParameterSet(L"Scan"));
    EXPECT_EQ(second->getExpParameters()->getParameterSet(L"Tip"), chunk->getParameters().getParameterSet(L"Tip"));
    // The snapshot and second share one tree at this point, so the snapshot has to split off
    // before it adds A. Otherwise the new set would also appear in second, which must stay as it
    // was frozen.
    snapshot.addForeignParameter(L"A", L"", L"Integer", L"1", markerTime);
    EXPECT_EQ(gain(*first), 3);
    EXPECT_EQ(gain(*second), 7);
    EXPECT_EQ(second->getExpParameters()->getParameterSet(L"-Foreign"), nullptr);
    EXPECT_EQ(chunk->getParameters().getParameterSet(L"-Foreign"), nullptr);

    // An inactive parameter is left out of the copy, as a clone leaves it out.
    snapshot.removeForeignParameter(L"A", markerTime + 1);
    const auto third = freeze();
    // A tree with an inactive parameter cannot be shared, because the frozen copy must not show
    // it. Here freeze builds a separate tree, and the snapshot itself keeps A as inactive.
    EXPECT_NE(third->getExpParameters(), snapshot.getExpParameters());
    EXPECT_THAT(parameterNames(*third, L"-Foreign"), IsEmpty());
    EXPECT_THAT(parameterNames(snapshot, L"-Foreign"), ElementsAre(L"A (inactive)"));
}

TEST(AxisParameterSnapshotTest, AxisMetaInformationGivesTheAxisSet)
{
    AxisParameterSnapshot snapshot;
    // The text is the axis name and then its parameters, split by semicolons, each with name,
    // value, unit and type split by commas. Voltage,1.5,V,Double gives a double of 1.5 in volts.
    // Gain,,,Integer leaves value and unit empty and gives 0 with no unit.
    snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-Z;Voltage,1.5,V,Double;Gain,,,Integer").get());
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime);
    // Gain comes before Voltage although the text has them the other way round, as the names are
    // listed in sorted order.
    EXPECT_THAT(parameterNames(snapshot, L"Z"), ElementsAre(L"Gain", L"Voltage"));
    const ExpParameter* voltage = snapshot.getExpParameters()->getParameter(L"Z", L"Voltage");
    EXPECT_EQ(voltage->getType(), Base::ValueDouble);
    EXPECT_EQ(voltage->getValue()->toDouble(), 1.5);
    EXPECT_EQ(voltage->getUnitType(), Base::UnitType::Volt);
    const ExpParameter* gain = snapshot.getExpParameters()->getParameter(L"Z", L"Gain");
    EXPECT_EQ(gain->getType(), Base::ValueInteger);
    EXPECT_EQ(gain->getValue()->toInt(), 0);
    EXPECT_EQ(gain->getUnitType(), Base::UnitType::None);

    // A second marker of the axis replaces its set; another axis gets its own.
    snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-X;Speed,2,,Double", markerTime + 1).get());
    snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-Z;Offset,3,,Integer", markerTime + 2).get());
    EXPECT_THAT(parameterNames(snapshot, L"Z"), ElementsAre(L"Offset"));
    EXPECT_THAT(parameterNames(snapshot, L"X"), ElementsAre(L"Speed"));
    // The axis name alone removes its set.
    snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-Z", markerTime + 3).get());
    EXPECT_EQ(snapshot.getExpParameters()->getParameterSet(L"Z"), nullptr);
    // Removing a set is a change as well, so the stamp moves on. The set of X is untouched, as the
    // clone below shows.
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime + 3);

    std::unique_ptr<AxisParameterSnapshot> clone(snapshot.clone());
    EXPECT_EQ(clone->getTimeStamp(), markerTime + 3);
    EXPECT_THAT(parameterNames(*clone, L"X"), ElementsAre(L"Speed"));
}

TEST(AxisParameterSnapshotTest, RefusedTextsLeaveTheSnapshotAsItWas)
{
    AxisParameterSnapshot snapshot;
    snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-Z;Voltage,1.5,V,Double").get());
    // Holds the state before the refused markers. Those carry the time 9, so a refusal that still
    // stamped the snapshot would show in the last check, which expects 3000.
    const auto before = snapshot.toString();
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Error);

    // Without an axis name, be it nothing after the dash or just semicolons, the call throws and
    // also writes the message to the error log, once for each refusal. The number in the message
    // is part of the compared text.
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-", 9).get()); }),
              L"Error in Axis Parameter Data - line 262 in ExpParameterSnapshot");
    EXPECT_EQ(thrownMessage<Base::Exception>(
                  [&] { snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-;;", 9).get()); }),
              L"Error in Axis Parameter Data - line 262 in ExpParameterSnapshot");
    EXPECT_THAT(errlogged(capture),
                ElementsAre("Error: Error in Axis Parameter Data - line 262 in ExpParameterSnapshot",
                            "Error: Error in Axis Parameter Data - line 262 in ExpParameterSnapshot"));

    LogCapture quiet;
    quiet.setLevel(Base::Errlog, getPackageName(), Base::Error);
    // These entries have the wrong number of fields: Gain,1,V has 3 and Gain,1,V,Integer,x has 5,
    // where 4 are needed. In the first text the valid Offset stands before the bad entry, so the
    // new set may take effect only once the whole text is read; otherwise Z would end up with
    // Offset in place of Voltage.
    for (const std::u16string& text : {std::u16string(u"ZELB$AXIS_META_INFORMATION-Z;Offset,3,,Integer;Gain,1,V"),
                                       std::u16string(u"ZELB$AXIS_META_INFORMATION-Z;Gain,1,V,Integer,x")}) {
        EXPECT_EQ(thrownMessage<ResultStoreException>([&] { snapshot.addAxisMetaInformation(marker(text, 9).get()); }),
                  L"Error in Axis Parameter Data");
    }
    EXPECT_THAT(errlogged(quiet), IsEmpty());
    EXPECT_EQ(snapshot.toString(), before);
    EXPECT_EQ(snapshot.getTimeStamp(), markerTime);
}

TEST(AxisParameterSnapshotTest, AParameterWithoutValueIsLoggedAndLeftOut)
{
    AxisParameterSnapshot snapshot;
    LogCapture capture;
    capture.setLevel(Base::Errlog, getPackageName(), Base::Error);
    // No value can be made for the type Paint, so Colour is dropped with an error that names axis
    // and parameter. The rest of the marker still counts, whereas a wrong number of fields refuses
    // all of it.
    snapshot.addAxisMetaInformation(marker(u"ZELB$AXIS_META_INFORMATION-Z;Colour,red,,Paint;Gain,2,,Integer").get());
    EXPECT_THAT(parameterNames(snapshot, L"Z"), ElementsAre(L"Gain"));
    EXPECT_THAT(errlogged(capture), ElementsAre("Error: Missing value for >Z.Colour< in Axis Parameter Data"));
}

TEST(TypeLookupTableTest, ElementTypesFromTheStructureAndTheForeignSet)
{
    ExperimentStructureImpl structure;
    structure.addNewExperimentElementInstance(L"Scan2", L"Scanner", L"Cat");
    structure.addNewExperimentElementInstance(L"Scan1", L"Scanner", L"Cat");
    structure.addNewExperimentElementInstance(L"Tip", L"Probe", L"Cat");
    // A second instance of a held name keeps the first entry.
    structure.addNewExperimentElementInstance(L"Tip", L"Scanner", L"Cat");
    ExpElTypeLookupTable table;
    table.fill(&structure);
    // Scan2 was added before Scan1, but the names come back sorted. Tip is missing here because
    // its first entry, as a Probe, holds.
    EXPECT_THAT(table.getNames(L"Scanner"), ElementsAre(L"Scan1", L"Scan2"));
    EXPECT_THAT(table.getNames(L"Probe"), ElementsAre(L"Tip"));
    // Nothing above adds this instance: fill enters it by itself. It does so even for a null
    // structure, which is why the empty table below has a count of 1.
    EXPECT_THAT(table.getNames(L"Foreign"), ElementsAre(L"-Foreign"));
    EXPECT_THAT(table.getNames(L"scanner"), IsEmpty());

    ExpElTypeLookupTable empty;
    empty.fill(nullptr);
    EXPECT_THAT(empty.getNames(L"Foreign"), ElementsAre(L"-Foreign"));
    EXPECT_EQ(empty.getCount(), 1u);
}

TEST(TypeLookupTableTest, AxisTypesFromTheAxisNames)
{
    // The type is what follows the last "::", cut at the last dot in that part. N::a.b::c.d leaves
    // c.d and then c, while Volt.age.x loses just .x and keeps its first dot. S:: has nothing
    // after the colons and gives an empty type.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"Scan::X", L"X"}, {L"A::B::Y.1", L"Y"}, {L"Z", L"Z"},           {L"Volt.age.x", L"Volt.age"},
        {L"S::", L""},      {L"::T", L"T"},       {L"N::a.b::c.d", L"c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AxisTypeLookupTable::getAxisType(c.first), c.second) << c.first;
    }
    std::vector<ChunkCCS::AxisDescription> axes(3);
    axes[0].m_name = L"Scan::X";
    axes[1].m_name = L"Other::X.2";
    axes[2].m_name = L"Scan::Y";
    AxisTypeLookupTable table;
    table.fill(axes);
    // Both names have the type X, since .2 is cut from Other::X.2 to find the type. The table
    // still lists the full names, in sorted order.
    EXPECT_THAT(table.getNames(L"X"), ElementsAre(L"Other::X.2", L"Scan::X"));
    EXPECT_THAT(table.getNames(L"Y"), ElementsAre(L"Scan::Y"));
}

}  // namespace

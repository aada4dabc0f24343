// The experiment structure of a recording: instances, deployment parameters, connections, the
// type look-ups with the reserved foreign instance, copies, and structures made from chunks.
#include "Store/Kestrelle/Structure/ExperimentElementInstanceImpl.h"
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"
#include "Support/LoggedTexts.h"

#include "Store/Chunkfile/Model/ChunkExpStruct.h"
#include "Store/Markup/Core/PackageName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace {

using Store::ExperimentElementInstance;
using Store::ExperimentElementInstanceImpl;
using Store::ExperimentStructureImpl;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;

std::vector<std::wstring> namesOf(const std::vector<Base::String>& names)
{
    return std::vector<std::wstring>(names.begin(), names.end());
}

Base::String deployment(const ExperimentElementInstance& instance, const wchar_t* name)
{
    Base::String key(name);
    // The value is set beforehand and stays as it is if the instance lacks the parameter. This
    // tells an absent parameter from one whose value is empty.
    Base::String value(L"<none>");
    instance.getDeploymentParameter(key, value);
    return value;
}

// Three instances of two types from two catalogs, with parameters and connections.
std::unique_ptr<ExperimentStructureImpl> makeStructure()
{
    auto structure = std::make_unique<ExperimentStructureImpl>(L"Set-up", L"2", L"An STM set-up");
    // The structure keeps the instance and hands back a pointer to it, so parameters can be set
    // after it was added.
    ExperimentElementInstance* scan = structure->addNewExperimentElementInstance(L"Scan", L"Scanner", L"A");
    scan->setDeploymentParameter(L"Gain", L"1");
    scan->setDeploymentParameter(L"Mode", L"fast");
    structure->addNewExperimentElementInstance(L"Tip", L"Probe", L"A");
    structure->addNewExperimentElementInstance(L"Scan2", L"Scanner", L"B");
    // Instance and connector are joined by a dot, so this is held as the pair Scan.out and Tip.in.
    // The last argument does not show in the pair.
    structure->addNewConnection(L"Scan", L"out", L"Tip", L"in", L"red");
    structure->addNewConnection(L"Scan", L"out", L"Scan2", L"in", L"");
    return structure;
}

TEST(ExperimentElementInstanceTest, ParametersKeepTheirFirstPlace)
{
    ExperimentElementInstanceImpl instance(L"Scan", L"Scanner", L"Catalog");
    instance.setDeploymentParameter(L"Gain", L"1");
    instance.setDeploymentParameter(L"Mode", L"fast");
    // Setting a held name again changes its value in place: Gain becomes 2 but stays ahead of
    // Mode. Names are matched by case, so gain is not found below.
    instance.setDeploymentParameter(L"Gain", L"2");
    EXPECT_THAT(namesOf(instance.getDeploymentParameterNames()), ElementsAre(L"Gain", L"Mode"));
    EXPECT_EQ(deployment(instance, L"Gain"), L"2");
    EXPECT_EQ(deployment(instance, L"gain"), L"<none>");
    EXPECT_EQ(instance.getName(), L"Scan");
    EXPECT_EQ(instance.getElementType(), L"Scanner");
    EXPECT_EQ(instance.getCatalogName(), L"Catalog");

    // The copy has its own parameters, so the change to 3 does not reach it until the assignment
    // further down replaces them.
    ExperimentElementInstanceImpl copy(instance);
    instance.setDeploymentParameter(L"Gain", L"3");
    EXPECT_EQ(deployment(copy, L"Gain"), L"2");
    ASSERT_EQ(copy.getDeploymentParameter().size(), 2u);
    EXPECT_EQ(copy.getDeploymentParameter()[1].value, L"fast");
    copy = instance;
    EXPECT_EQ(deployment(copy, L"Gain"), L"3");
}

TEST(ExperimentStructureTest, TypeLookUpsAndTheForeignInstance)
{
    const auto structure = makeStructure();
    const Base::String scanner(L"Scanner");
    const Base::String probe(L"Probe");
    const Base::String catalogA(L"A");
    const Base::String foreign(L"Foreign");
    // A null filter matches everything, and the names come in the order they were added. The
    // foreign instance is not listed here; it appears only when its type is asked for.
    EXPECT_THAT(namesOf(structure->getExpElInstanceNames(nullptr, nullptr)), ElementsAre(L"Scan", L"Tip", L"Scan2"));
    EXPECT_THAT(namesOf(structure->getExpElInstanceNames(&scanner, nullptr)), ElementsAre(L"Scan", L"Scan2"));
    EXPECT_THAT(namesOf(structure->getExpElInstanceNames(nullptr, &catalogA)), ElementsAre(L"Scan", L"Tip"));
    EXPECT_THAT(namesOf(structure->getExpElInstanceNames(&scanner, &catalogA)), ElementsAre(L"Scan"));
    // The reserved type answers with its one instance whatever the catalog filter says, and even
    // from an empty structure.
    EXPECT_THAT(namesOf(structure->getExpElInstanceNames(&foreign, &catalogA)), ElementsAre(L"-Foreign"));
    EXPECT_THAT(namesOf(ExperimentStructureImpl().getExpElInstanceNames(&foreign, nullptr)), ElementsAre(L"-Foreign"));
    // Both filters have to match. Tip is of type Probe but comes from catalog A, so a catalog
    // named Probe finds nothing.
    EXPECT_THAT(namesOf(structure->getExpElInstanceNames(&probe, &probe)), IsEmpty());

    EXPECT_EQ(structure->getExpElInstanceType(L"Tip"), L"Probe");
    EXPECT_EQ(structure->getExpElInstanceType(L"-Foreign"), L"Foreign");
    EXPECT_EQ(ExperimentStructureImpl().getExpElInstanceType(L"-Foreign"), L"Foreign");
    // An unknown instance or parameter gives an empty text instead of an error, so callers cannot
    // tell it from a parameter set to an empty value.
    EXPECT_EQ(structure->getExpElInstanceType(L"Nobody"), L"");
    EXPECT_EQ(structure->getExpElDeploymentParameter(L"Scan", L"Mode"), L"fast");
    EXPECT_EQ(structure->getExpElDeploymentParameter(L"Scan", L"Nothing"), L"");
    EXPECT_EQ(structure->getExpElDeploymentParameter(L"Nobody", L"Mode"), L"");

    // The first instance of a name answers.
    structure->addNewExperimentElementInstance(L"Tip", L"Other", L"C")->setDeploymentParameter(L"Mode", L"slow");
    EXPECT_EQ(structure->getExpElInstanceType(L"Tip"), L"Probe");
    // The second Tip does have a Mode, but the look-up stops at the first one, which has none, and
    // does not go on to the next instance of that name.
    EXPECT_EQ(structure->getExpElDeploymentParameter(L"Tip", L"Mode"), L"");
}

TEST(ExperimentStructureTest, Connections)
{
    ExperimentStructureImpl structure;
    // The last argument plays no part in telling pairs apart: the same connection with an empty
    // text there counts as held.
    structure.addNewConnection(L"A", L"out", L"B", L"in", L"extra");
    structure.addNewConnection(L"A", L"out", L"C", L"in[red]", L"");
    // A pair it holds is not added again.
    structure.addNewConnection(L"A", L"out", L"B", L"in", L"");
    // The form with two texts ends in the same kind of pair as the form with separate names, so
    // this is a duplicate of the first connection as well.
    structure.addNewConnection(L"A.out", L"B.in");
    // A text whose first '.' is its first character is refused; a text without '.' is taken as given.
    structure.addNewConnection(L".out", L"B.in");
    // The rule holds for either end: one bad text is enough to refuse the whole connection.
    structure.addNewConnection(L"A.out", L".in");
    structure.addNewConnection(L"Lonely", L"B.in");
    // Seven calls leave three pairs, as two were duplicates and two were refused. The order is
    // left open, so the test does not depend on how equal keys are stored.
    EXPECT_THAT(structure.getConnections(),
                UnorderedElementsAre(Pair(L"A.out", L"B.in"), Pair(L"A.out", L"C.in[red]"), Pair(L"Lonely", L"B.in")));
    // One output may lead to several inputs, so the container has to allow a key more than once.
    EXPECT_EQ(structure.getConnections().count(L"A.out"), 2u);
}

TEST(ExperimentStructureTest, NoSubStructuresAndNoScripts)
{
    auto structure = makeStructure();
    LogCapture capture;
    // The level goes down to Info, so the single message expected below also shows that
    // addNewScript drops its script without a word in the log.
    capture.setLevel(Base::Errlog, Store::getPackageName(), Base::Info);
    ExperimentStructureImpl other;
    structure->addNewExperimentStructure(&other);
    structure->addNewScript(L"run", L"print 1");
    EXPECT_THAT(LogTexts::errlogged(capture),
                ElementsAre("Error: ExperimentStructureImpl::addNewExperimentStructure(..) is not yet implemented"));
    EXPECT_TRUE(structure->getExperimentStructure().empty());
    EXPECT_EQ(structure->getExperimentStructureCount(), 0);
    EXPECT_TRUE(structure->getScriptCode().empty());

    // The first three arguments are filled in, while the fourth is left as the caller passed it.
    // It starts with a text so that a change would be seen.
    Base::String name, version, description, fourth(L"kept");
    structure->getExperimentStructureInfo(name, version, description, fourth);
    EXPECT_EQ(name, L"Set-up");
    EXPECT_EQ(version, L"2");
    EXPECT_EQ(description, L"An STM set-up");
    EXPECT_EQ(fourth, L"kept");
    EXPECT_EQ(structure->getExperimentElementInstanceCount(), 3);
    EXPECT_EQ(structure->getExperimentElementInstance(), structure->getExperimentElementInstances());
}

TEST(ExperimentStructureTest, CopiesAreIndependentOfTheirSource)
{
    auto source = makeStructure();
    const ExperimentStructureImpl copy(*source);
    ExperimentStructureImpl assigned;
    // Gives the target an instance beforehand, as assignment must replace the old content and not
    // add to it. Old must be gone from the names below.
    assigned.addNewExperimentElementInstance(L"Old", L"Gone", L"");
    assigned = *source;
    // Keeps the addresses from before the source is destroyed. They are only compared later and
    // never dereferenced.
    const std::vector<ExperimentElementInstance*> sourceInstances = source->getExperimentElementInstances();
    // The changes come after both copies are made. The copies must still show Gain as 1 and not
    // 99, and 2 connections instead of 3.
    source->getExperimentElementInstances()[0]->setDeploymentParameter(L"Gain", L"99");
    source->addNewConnection(L"X", L"a", L"Y", L"b", L"");
    // Destroys the source before the checks, so that the copies must stand on their own instances
    // and texts.
    source.reset();

    for (const ExperimentStructureImpl* structure :
         std::initializer_list<const ExperimentStructureImpl*>{&copy, &assigned}) {
        EXPECT_EQ(structure->getName(), L"Set-up");
        EXPECT_EQ(structure->getVersionId(), L"2");
        EXPECT_EQ(structure->getDescription(), L"An STM set-up");
        EXPECT_THAT(namesOf(structure->getExpElInstanceNames(nullptr, nullptr)),
                    ElementsAre(L"Scan", L"Tip", L"Scan2"));
        EXPECT_EQ(structure->getExpElDeploymentParameter(L"Scan", L"Gain"), L"1");
        EXPECT_EQ(structure->getConnections().size(), 2u);
        // Both copies were made while the source was alive, so an equal address could only mean a
        // shared instance.
        for (ExperimentElementInstance* instance : structure->getExperimentElementInstances()) {
            EXPECT_EQ(std::find(sourceInstances.begin(), sourceInstances.end(), instance), sourceInstances.end());
        }
    }
}

// A chunk as the writing side would hold it: no structure, or structures of its own.
struct StructureChunk : Store::ChunkExpStruct {
    StructureChunk() : ChunkExpStruct(Store::ChunkCreationCause::cause_Mandatory) { }
    const Base::String& getName() const override { return m_text; }
    const Base::String& getVersion() const override { return m_text; }
    const Base::String& getDescription() const override { return m_text; }
    std::vector<const Store::ExperimentStructure*> getExperimentStructures() const override { return m_structures; }

    Base::String m_text;
    // Plain pointers that the chunk does not own. The structures must live until a structure has
    // been made from the chunk.
    std::vector<const Store::ExperimentStructure*> m_structures;
};

TEST(ExperimentStructureTest, MadeFromChunks)
{
    // The cast of nullptr names the pointer type, which selects the constructor that takes a
    // chunk. The cast to a const reference allows the address of a temporary chunk to be taken;
    // that chunk is gone before the loop body runs, so the structures must not rely on it.
    for (const ExperimentStructureImpl& empty :
         {ExperimentStructureImpl(static_cast<const Store::ChunkExpStruct*>(nullptr)),
          ExperimentStructureImpl(&static_cast<const Store::ChunkExpStruct&>(StructureChunk()))}) {
        EXPECT_EQ(empty.getName(), L"");
        EXPECT_EQ(empty.getVersionId(), L"");
        EXPECT_EQ(empty.getDescription(), L"");
        EXPECT_EQ(empty.getExperimentElementInstanceCount(), 0);
        EXPECT_TRUE(empty.getConnections().empty());
    }

    auto first = makeStructure();
    const auto second = std::make_unique<ExperimentStructureImpl>(L"Second", L"", L"");
    StructureChunk chunk;
    // With two structures in the chunk, the first one gives the content; nothing of Second appears
    // in the checks below.
    chunk.m_structures = {first.get(), second.get()};
    const ExperimentStructureImpl made(&chunk);
    // Destroyed before the checks, so the new structure must have copied instances, parameters and
    // connections and not kept pointers to them.
    first.reset();
    // The name comes from the first structure in the chunk and not from the chunk's own getName,
    // which returns m_text, a text this test never sets.
    EXPECT_EQ(made.getName(), L"Set-up");
    EXPECT_EQ(made.getDescription(), L"An STM set-up");
    EXPECT_THAT(namesOf(made.getExpElInstanceNames(nullptr, nullptr)), ElementsAre(L"Scan", L"Tip", L"Scan2"));
    EXPECT_EQ(made.getExpElDeploymentParameter(L"Scan", L"Mode"), L"fast");
    EXPECT_EQ(made.getExpElInstanceType(L"Scan2"), L"Scanner");
    EXPECT_THAT(made.getConnections(),
                UnorderedElementsAre(Pair(L"Scan.out", L"Tip.in"), Pair(L"Scan.out", L"Scan2.in")));
}

}  // namespace

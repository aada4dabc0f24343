/*
 * Keeps an experiment structure as three texts, a list of element instances and a multimap from
 * source port to target port. The instances are heap objects owned by m_instances:
 * addNewExperimentElementInstance and copyInstancesOf create them, deleteInstances frees them, and
 * pointers handed out go stale when the structure is destroyed or assigned to. Look-ups by
 * instance name go through findInstance, a linear search. The look-ups that deal in element types
 * test for the reserved foreign name or type before they turn to the list.
 */
#include "Store/Kestrelle/Structure/ExperimentStructureImpl.h"

#include "Base/Logging/LogManager.h"
#include "Store/Chunkfile/Model/ChunkExpStruct.h"
#include "Store/Kestrelle/Structure/ExperimentElementInstanceImpl.h"
#include "Store/Markup/Core/PackageName.h"

#include <memory>

namespace Store {

namespace {

// These two texts are compared exactly, case included, and they belong together: a type look-up on
// the first must give the second, and the other way round.
const wchar_t* const foreignInstanceName = L"-Foreign";
const wchar_t* const foreignTypeName = L"Foreign";

}  // namespace

ExperimentStructureImpl::ExperimentStructureImpl() = default;

ExperimentStructureImpl::ExperimentStructureImpl(const Base::String& name, const Base::String& versionId,
                                                 const Base::String& description)
    : m_name(name), m_versionId(versionId), m_description(description)
{
}

ExperimentStructureImpl::ExperimentStructureImpl(const ChunkExpStruct* chunk)
{
    if (chunk == nullptr) {
        return;
    }
    const std::vector<const ExperimentStructure*> structures = chunk->getExperimentStructures();
    if (structures.empty() || structures.front() == nullptr) {
        return;
    }
    const ExperimentStructure& source = *structures.front();
    // Takes the fourth text of the info, which has no member here to hold it.
    Base::String ignored;
    source.getExperimentStructureInfo(m_name, m_versionId, m_description, ignored);
    for (const ExperimentElementInstance* instance : source.getExperimentElementInstance()) {
        ExperimentElementInstance* copy = addNewExperimentElementInstance(
            instance->getName(), instance->getElementType(), instance->getCatalogName());
        // The name is copied because getDeploymentParameter takes it by non-const reference.
        for (Base::String parameterName : instance->getDeploymentParameterNames()) {
            // Declared inside the loop so that each parameter starts from an empty text. With one
            // shared variable, a look-up that set nothing would pass on the value of the parameter
            // before.
            Base::String value;
            instance->getDeploymentParameter(parameterName, value);
            copy->setDeploymentParameter(parameterName, value);
        }
    }
    // The map is taken over as a whole, so the duplicate test of addNewConnection is not applied
    // to these pairs.
    m_connections = source.getConnections();
}

ExperimentStructureImpl::ExperimentStructureImpl(const ExperimentStructureImpl& other)
    : ExperimentStructure(other), m_name(other.getName()), m_versionId(other.getVersionId()),
      m_description(other.getDescription()), m_connections(other.m_connections)
{
    // m_instances must not be copied as pointers, or both destructors would delete the same
    // objects.
    copyInstancesOf(other);
}

ExperimentStructureImpl& ExperimentStructureImpl::operator=(const ExperimentStructureImpl& other)
{
    // Without this test, assigning a structure to itself would lose its instances: deleteInstances
    // empties the list that copyInstancesOf would read next.
    if (this != &other) {
        m_name = other.m_name;
        m_versionId = other.m_versionId;
        m_description = other.m_description;
        m_connections = other.m_connections;
        deleteInstances();
        copyInstancesOf(other);
    }
    return *this;
}

ExperimentStructureImpl::~ExperimentStructureImpl()
{
    deleteInstances();
    m_connections.clear();
}

void ExperimentStructureImpl::copyInstancesOf(const ExperimentStructureImpl& other)
{
    for (ExperimentElementInstance* instance : other.getExperimentElementInstances()) {
        // The cast is needed to reach the copy constructor, as the list holds base class pointers.
        // It gives null for another implementation, which is then passed over.
        if (const auto* impl = dynamic_cast<const ExperimentElementInstanceImpl*>(instance)) {
            m_instances.push_back(new ExperimentElementInstanceImpl(*impl));
        }
    }
}

void ExperimentStructureImpl::deleteInstances()
{
    for (ExperimentElementInstance* instance : m_instances) {
        delete instance;
    }
    // Assignment goes on to fill the same list, so the deleted pointers have to leave it first.
    m_instances.clear();
}

void ExperimentStructureImpl::addNewExperimentStructure(ExperimentStructure*)
{
    BASE_ERRLOG(getPackageName(), Base::Error,
                L"ExperimentStructureImpl::addNewExperimentStructure(..) is not yet implemented");
}

ExperimentElementInstance* ExperimentStructureImpl::addNewExperimentElementInstance(const Base::String& name,
                                                                                    const Base::String& elementType,
                                                                                    const Base::String& catalogName)
{
    // The unique_ptr owns the instance until the list holds it, so an exception from push_back
    // frees it. The name is not checked for duplicates; of two equal names, findInstance gives the
    // one added first.
    auto instance = std::make_unique<ExperimentElementInstanceImpl>(name, elementType, catalogName);
    m_instances.push_back(instance.get());
    return instance.release();
}

void ExperimentStructureImpl::addNewConnection(const Base::String& sourceInstance, const Base::String& sourcePort,
                                               const Base::String& targetInstance, const Base::String& targetPort,
                                               const Base::String&)
{
    const Base::String source = sourceInstance + L"." + sourcePort;
    const Base::String target = targetInstance + L"." + targetPort;
    // One source may feed several targets, so only the entries under this key are compared. With
    // A.out to B.in held, A.out to C.in is added and a second A.out to B.in is dropped.
    const auto range = m_connections.equal_range(source);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second == target) {
            return;
        }
    }
    m_connections.emplace(source, target);
}

void ExperimentStructureImpl::addNewConnection(const Base::String& source, const Base::String& target)
{
    // Position 0 means that nothing stands before the first dot, as in ".in". "A.in" gives 1 and
    // passes, and so does a text without a dot.
    if (source.find(L'.') == 0 || target.find(L'.') == 0) {
        return;
    }
    const auto range = m_connections.equal_range(source);
    for (auto entry = range.first; entry != range.second; ++entry) {
        if (entry->second == target) {
            return;
        }
    }
    m_connections.emplace(source, target);
}

void ExperimentStructureImpl::addNewScript(const Base::String&, const Base::String&)
{
}

const std::vector<ExperimentStructure*> ExperimentStructureImpl::getExperimentStructure() const
{
    return {};
}

int ExperimentStructureImpl::getExperimentStructureCount() const
{
    return 0;
}

// The vector is a copy, but its pointers are the owned instances, so a caller may change them
// through the pointers and must not delete them.
std::vector<ExperimentElementInstance*> ExperimentStructureImpl::getExperimentElementInstances() const
{
    return m_instances;
}

const std::vector<ExperimentElementInstance*> ExperimentStructureImpl::getExperimentElementInstance() const
{
    return getExperimentElementInstances();
}

int ExperimentStructureImpl::getExperimentElementInstanceCount() const
{
    return static_cast<int>(m_instances.size());
}

std::multimap<Base::String, Base::String> ExperimentStructureImpl::getConnections() const
{
    return m_connections;
}

std::map<Base::String, Base::String> ExperimentStructureImpl::getScriptCode() const
{
    return {};
}

void ExperimentStructureImpl::getExperimentStructureInfo(Base::String& name, Base::String& versionId,
                                                         Base::String& description, Base::String&) const
{
    name = m_name;
    versionId = m_versionId;
    description = m_description;
}

void ExperimentStructureImpl::setExperimentStructureInfo(Base::String name, Base::String versionId,
                                                         Base::String description)
{
    m_name = std::move(name);
    m_versionId = std::move(versionId);
    m_description = std::move(description);
}

const ExperimentElementInstance* ExperimentStructureImpl::findInstance(const Base::String& name) const
{
    for (const ExperimentElementInstance* instance : m_instances) {
        if (instance->getName() == name) {
            return instance;
        }
    }
    return nullptr;
}

std::vector<Base::String> ExperimentStructureImpl::getExpElInstanceNames(const Base::String* elementType,
                                                                         const Base::String* catalogName) const
{
    // The catalog is not looked at in this case: the foreign type gives its one name whatever
    // catalogName holds.
    if (elementType != nullptr && *elementType == foreignTypeName) {
        return {foreignInstanceName};
    }
    std::vector<Base::String> names;
    for (const ExperimentElementInstance* instance : m_instances) {
        // Each null filter lets everything through, so two null pointers list all stored
        // instances.
        if ((elementType == nullptr || instance->getElementType() == *elementType) &&
            (catalogName == nullptr || instance->getCatalogName() == *catalogName)) {
            names.push_back(instance->getName());
        }
    }
    return names;
}

bool ExperimentStructureImpl::isAnyInstanceOfType(const Base::String& elementType,
                                                  const std::function<bool(const Base::String&)>& test) const
{
    if (elementType == foreignTypeName) {
        // Static, so the text is built once and test gets a reference to it on each call.
        static const Base::String foreign(foreignInstanceName);
        return test(foreign);
    }
    // Every instance held here was made as an ExperimentElementInstanceImpl (see the copy and
    // addNewExperimentElementInstance), whose texts can be compared where they lie.
    for (const ExperimentElementInstance* instance : m_instances) {
        // static_cast checks nothing at run time. Whoever lets another implementation into
        // m_instances has to change this line too.
        const auto* impl = static_cast<const ExperimentElementInstanceImpl*>(instance);
        // The type is compared first, so test is asked only about instances of that type, and the
        // first name it accepts ends the search.
        if (impl->getStoredElementType() == elementType && test(impl->getStoredName())) {
            return true;
        }
    }
    return false;
}

Base::String ExperimentStructureImpl::getExpElInstanceType(const Base::String& instanceName) const
{
    if (instanceName == foreignInstanceName) {
        return foreignTypeName;
    }
    const ExperimentElementInstance* instance = findInstance(instanceName);
    // An empty result may mean an unknown instance or one whose element type is empty.
    return instance != nullptr ? instance->getElementType() : Base::String();
}

// The reserved foreign name gets no special answer here: its parameters are found only if an
// instance of that name was added.
Base::String ExperimentStructureImpl::getExpElDeploymentParameter(const Base::String& instanceName,
                                                                  const Base::String& parameterName) const
{
    Base::String value;
    if (const ExperimentElementInstance* instance = findInstance(instanceName)) {
        // A local copy, since the look-up wants a non-const reference. If it finds nothing, value
        // stays empty.
        Base::String name(parameterName);
        instance->getDeploymentParameter(name, value);
    }
    return value;
}

}  // namespace Store

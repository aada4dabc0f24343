#ifndef STORE_KESTRELLE_EXPERIMENTSTRUCTUREIMPL_H
#define STORE_KESTRELLE_EXPERIMENTSTRUCTUREIMPL_H

#include "Store/Markup/Writing/ExperimentStructure.h"

#include <functional>
#include <map>
#include <vector>

namespace Store {

class ChunkExpStruct;

// The experiment structure of a recording: element instances (owned) and port-to-port
// connections, filled once from an ExpStruct chunk and read afterwards. It holds no included
// structures and no scripts. The reserved instance "-Foreign" of type "Foreign" holds the
// parameters that markers announce; the type look-ups answer as if it existed.
class ExperimentStructureImpl : public ExperimentStructure {
public:
    ExperimentStructureImpl();
    ExperimentStructureImpl(const Base::String& name, const Base::String& versionId, const Base::String& description);
    // A copy of the first structure the chunk holds; empty for a null chunk or one without structures.
    explicit ExperimentStructureImpl(const ChunkExpStruct* chunk);
    // Copies the instances that are ExperimentElementInstanceImpl; others are left out.
    ExperimentStructureImpl(const ExperimentStructureImpl& other);
    ExperimentStructureImpl& operator=(const ExperimentStructureImpl& other);
    ~ExperimentStructureImpl() override;

    // Keeps nothing; writes an error line.
    void addNewExperimentStructure(ExperimentStructure* structure) override;
    ExperimentElementInstance* addNewExperimentElementInstance(const Base::String& name,
                                                               const Base::String& elementType,
                                                               const Base::String& catalogName) override;
    // Connects instance.port to instance.port; the last text is not used. A pair already held is
    // not added again.
    void addNewConnection(const Base::String& sourceInstance, const Base::String& sourcePort,
                          const Base::String& targetInstance, const Base::String& targetPort,
                          const Base::String& extra) override;
    void addNewScript(const Base::String& name, const Base::String& code) override;
    const std::vector<ExperimentStructure*> getExperimentStructure() const override;
    int getExperimentStructureCount() const override;
    const std::vector<ExperimentElementInstance*> getExperimentElementInstance() const override;
    int getExperimentElementInstanceCount() const override;
    std::multimap<Base::String, Base::String> getConnections() const override;
    std::map<Base::String, Base::String> getScriptCode() const override;
    // Fills name, version and description; the fourth text is left as it is.
    void getExperimentStructureInfo(Base::String& name, Base::String& versionId, Base::String& description,
                                    Base::String& fourth) const override;
    // Adds the texts as given, unless either begins with "." or the pair is already held.
    void addNewConnection(const Base::String& source, const Base::String& target);
    std::vector<ExperimentElementInstance*> getExperimentElementInstances() const;

    void setExperimentStructureInfo(Base::String name, Base::String versionId, Base::String description);
    const Base::String& getName() const { return m_name; }
    const Base::String& getVersionId() const { return m_versionId; }
    const Base::String& getDescription() const { return m_description; }

    // The instances of the element type and catalog (null: any), in order; "Foreign" gives "-Foreign".
    std::vector<Base::String> getExpElInstanceNames(const Base::String* elementType,
                                                    const Base::String* catalogName) const;
    // Whether test accepts the name of one of the instances that getExpElInstanceNames lists for the element
    // type and any catalog, asked in that order; the names are not copied.
    bool isAnyInstanceOfType(const Base::String& elementType,
                             const std::function<bool(const Base::String&)>& test) const;
    // The element type of the first instance of that name; "Foreign" for "-Foreign"; else empty.
    Base::String getExpElInstanceType(const Base::String& instanceName) const;
    // The deployment parameter of the first instance of that name; empty when there is none.
    Base::String getExpElDeploymentParameter(const Base::String& instanceName, const Base::String& parameterName) const;

private:
    void copyInstancesOf(const ExperimentStructureImpl& other);
    void deleteInstances();
    const ExperimentElementInstance* findInstance(const Base::String& name) const;

    Base::String m_name;
    Base::String m_versionId;
    Base::String m_description;
    std::vector<ExperimentElementInstance*> m_instances;
    std::multimap<Base::String, Base::String> m_connections;
};

}  // namespace Store

#endif

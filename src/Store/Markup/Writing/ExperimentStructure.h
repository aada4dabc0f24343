#ifndef STORE_EXPERIMENTSTRUCTURE_H
#define STORE_EXPERIMENTSTRUCTURE_H

#include "Base/Core/String.h"

#include <map>
#include <vector>

namespace Store {

class ExperimentElementInstance;

// The experiment structure of an experiment: element instances, connections between their ports, script
// code and included structures. Implemented outside the library (by the result store); the order and the
// signatures of the operations are the contract with it.
//
// A connection is kept as text: key "sourceName.sourcePort", value "destinationName.destinationPort",
// followed by "," and the colour only where the connection has one; one entry per destination.
class ExperimentStructure {
public:
    ExperimentStructure();
    ExperimentStructure(const ExperimentStructure& other);
    ExperimentStructure& operator=(const ExperimentStructure& other);
    virtual ~ExperimentStructure();

    // A structure read from an included structure file; handed over by the reader.
    virtual void addNewExperimentStructure(ExperimentStructure* structure) = 0;
    // Made and kept by the structure; catalogue is empty when there is none.
    virtual ExperimentElementInstance* addNewExperimentElementInstance(const Base::String& name,
                                                                       const Base::String& elementType,
                                                                       const Base::String& catalogue) = 0;
    // colour is empty when the connection has none.
    virtual void addNewConnection(const Base::String& sourceName, const Base::String& sourcePort,
                                  const Base::String& destinationName, const Base::String& destinationPort,
                                  const Base::String& colour) = 0;
    virtual void addNewScript(const Base::String& name, const Base::String& code) = 0;
    virtual const std::vector<ExperimentStructure*> getExperimentStructure() const = 0;
    virtual int getExperimentStructureCount() const = 0;
    virtual const std::vector<ExperimentElementInstance*> getExperimentElementInstance() const = 0;
    virtual int getExperimentElementInstanceCount() const = 0;
    virtual std::multimap<Base::String, Base::String> getConnections() const = 0;
    // Script name to script code.
    virtual std::map<Base::String, Base::String> getScriptCode() const = 0;
    // Name, version, description and the file name of the structure's document.
    virtual void getExperimentStructureInfo(Base::String& name, Base::String& version, Base::String& description,
                                            Base::String& fileName) const = 0;
};

}  // namespace Store

#endif

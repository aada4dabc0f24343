#ifndef STORE_XMLEXPERIMENTSTRUCTUREPARAMETERSWRITER_H
#define STORE_XMLEXPERIMENTSTRUCTUREPARAMETERSWRITER_H

#include "Base/Core/String.h"

#include <ostream>
#include <vector>

namespace Store {

class Experiment;
class ExperimentElementParameterSetter;
struct GroupParameterInfo;

// Writes the element parameters that an experiment holds as an element-parameters document (".expp"),
// complete or not at all: on any failure the file keeps its old content.
//
// Doubles are written exactly (the shortest text that reads back to the same bits). A parameter of type
// 0 (Base::Void, read from an empty Parameter) is written as an empty Parameter. A parameter or array
// element without a value is left out, and so are an array, a group and an instance that are left with
// nothing in them, so that the document stays valid.
class XmlExperimentStructureParametersWriter {
public:
    // A file name without a folder is placed into the folder of the kind "Experiments".
    XmlExperimentStructureParametersWriter(const Base::String& fileName, Experiment* experiment);
    ~XmlExperimentStructureParametersWriter();

    XmlExperimentStructureParametersWriter(const XmlExperimentStructureParametersWriter&) = delete;
    XmlExperimentStructureParametersWriter& operator=(const XmlExperimentStructureParametersWriter&) = delete;

    // One document with the listed groups, in list order, for every instance with parameters in them.
    // setter must be the experiment's own. Throws StoreException for a value type the document cannot
    // hold, a tableset without exactly one element (or with one without triplets), or a file that cannot be
    // written.
    void writeGroups(std::vector<Base::String> groupNames, ExperimentElementParameterSetter* setter);
    // One document with the one group.
    void writeGroup(Base::String groupName, ExperimentElementParameterSetter* setter);

    const Base::String& getFileName() const { return m_fileName; }

private:
    void write(const std::vector<Base::String>& groupNames, ExperimentElementParameterSetter* setter);
    bool writeParameter(std::ostream& out, ExperimentElementParameterSetter* values, const Base::String& instance,
                        const Base::String& group, const Base::String& name, const GroupParameterInfo& info);

    Base::String m_fileName;
    Experiment* m_experiment;
};

}  // namespace Store

#endif

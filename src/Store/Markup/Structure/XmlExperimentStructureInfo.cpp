#include "Store/Markup/Structure/XmlExperimentStructureInfo.h"

namespace Store {

XmlExperimentStructureInfo::XmlExperimentStructureInfo(ExperimentStructure* structure, const Base::String& fileName,
                                                       const Base::String& directory, const Base::String& contextText1,
                                                       const Base::String& contextText2,
                                                       ExperimentStructureReader* reader)
    : m_structure(structure), m_fileName(fileName), m_directory(directory), m_contextText1(contextText1),
      m_contextText2(contextText2), m_reader(reader)
{
}

XmlExperimentStructureInfo::XmlExperimentStructureInfo(const XmlExperimentStructureInfo& other) = default;
XmlExperimentStructureInfo& XmlExperimentStructureInfo::operator=(const XmlExperimentStructureInfo& other) = default;
XmlExperimentStructureInfo::~XmlExperimentStructureInfo() = default;

}  // namespace Store

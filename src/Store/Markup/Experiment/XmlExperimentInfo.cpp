/*
 * Carries four values from one read to the objects that need them; the experiment and reader
 * pointers are borrowed and never deleted here, so copies share both.
 */
#include "Store/Markup/Experiment/XmlExperimentInfo.h"

namespace Store {

XmlExperimentInfo::XmlExperimentInfo(Experiment* experiment, const Base::String& fileName,
                                     const Base::String& directory, XmlExperimentReader* reader)
    : m_experiment(experiment), m_fileName(fileName), m_directory(directory), m_reader(reader)
{
}

XmlExperimentInfo::XmlExperimentInfo(const XmlExperimentInfo& other) = default;
XmlExperimentInfo& XmlExperimentInfo::operator=(const XmlExperimentInfo& other) = default;
XmlExperimentInfo::~XmlExperimentInfo() = default;

}  // namespace Store

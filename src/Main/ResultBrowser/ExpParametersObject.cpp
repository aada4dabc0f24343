#include "Main/ResultBrowser/ExpParametersObject.h"

namespace Main {

ExpParametersObject::ExpParametersObject(const Store::ExpParameters* elParameters,
                                         const Store::ExperimentStructureImpl* structure, int regionIndex,
                                         const Store::ExpParameters* axisParameters)
    : m_elParameters(elParameters), m_structure(structure), m_regionIndex(regionIndex),
      m_axisParameters(axisParameters)
{
}

ExpParametersObject::~ExpParametersObject()
{
    // Forgotten before the QObject part goes: a view still reading it during destruction finds none.
    m_elParameters = nullptr;
    m_structure = nullptr;
    m_regionIndex = -1;
    m_axisParameters = nullptr;
}

}  // namespace Main

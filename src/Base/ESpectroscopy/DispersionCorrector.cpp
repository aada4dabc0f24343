/*
 * Forwards its calls to the implementation object built in the constructor, routing readout -1 to
 * a whole-scan run.
 */
#include "Base/ESpectroscopy/DispersionCorrector.h"

#include "Base/ESpectroscopy/DispersionCorrectorImpl.h"

namespace Base {

DispersionCorrector::DispersionCorrector(const InputData& input)
    : m_impl(std::make_unique<DispersionCorrectorImpl>(input))
{
}

// Defined here because unique_ptr needs the complete implementation type to delete it.
DispersionCorrector::~DispersionCorrector() = default;

void DispersionCorrector::preProcess()
{
    m_impl->preProcess();
}

int32_t DispersionCorrector::process(int32_t readout)
{
    if (readout == -1) {
        return m_impl->processAll();
    }
    return m_impl->processReadout(readout);
}

}  // namespace Base

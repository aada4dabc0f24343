/*
 * Forwards the work to an MCDCalibratorImpl. Copying and assignment build a new one from the
 * other's input pointer, so both calibrators write to the same output containers when they run.
 */
#include "Base/Smoothing/MCDCalibrator.h"

#include "Base/Smoothing/MCDCalibratorImpl.h"

namespace Base {

MCDCalibrator::MCDCalibrator(const InputData& input) : m_impl(std::make_unique<MCDCalibratorImpl>(&input))
{
}

MCDCalibrator::MCDCalibrator(const MCDCalibrator& other)
    : m_impl(std::make_unique<MCDCalibratorImpl>(other.m_impl->getInput()))
{
}

MCDCalibrator& MCDCalibrator::operator=(const MCDCalibrator& other)
{
    if (this != &other) {
        m_impl = std::make_unique<MCDCalibratorImpl>(other.m_impl->getInput());
    }
    return *this;
}

MCDCalibrator::~MCDCalibrator() = default;

void MCDCalibrator::process()
{
    m_impl->process();
}

}  // namespace Base

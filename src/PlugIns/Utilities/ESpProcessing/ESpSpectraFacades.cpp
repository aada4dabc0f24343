#include "PlugIns/Utilities/ESpProcessing/ESpSpectraFacades.h"

#include "PlugIns/Utilities/ESpProcessing/ESpSpectraProcessor.h"

namespace PlugIn {

ESpSpectraFacade::ESpSpectraFacade(std::unique_ptr<ESpSpectraProcessor> impl) : _impl(std::move(impl))
{
}

ESpSpectraFacade::~ESpSpectraFacade() = default;

bool ESpSpectraFacade::process()
{
    return _impl->process();
}

void* ESpSpectraFacade::getBricklet()
{
    return _impl->getBricklet();
}

AxisInfo ESpSpectraFacade::getAxisInfo() const
{
    return _impl->getAxisInfo();
}

const CountedValues& ESpSpectraFacade::getResult() const
{
    return _impl->getResult();
}

const ChannelCorrections& ESpSpectraFacade::getChannelCorrections() const
{
    return _impl->getChannelCorrections();
}

const Base::ESpESCAScanParameters& ESpSpectraFacade::getScanParameters() const
{
    return _impl->getScanParameters();
}

int ESpSpectraFacade::getStitchedPointCount() const
{
    return _impl->getStitchedPointCount();
}

ESpSnapshotSpectraProcessor::ESpSnapshotSpectraProcessor(Kestrelle::Session* session, const Spectra* spectra)
    : ESpSpectraFacade(std::make_unique<ESpSnapshotSpectraProcessorImpl>(session, spectra))
{
}

ESpSweepSpectraProcessor::ESpSweepSpectraProcessor(Kestrelle::Session* session, const Spectra* spectra)
    : ESpSpectraFacade(std::make_unique<ESpSweepSpectraProcessorImpl>(session, spectra))
{
}

}  // namespace PlugIn

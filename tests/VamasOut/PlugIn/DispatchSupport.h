#ifndef TESTS_VAMASOUT_PLUGIN_DISPATCHSUPPORT_H
#define TESTS_VAMASOUT_PLUGIN_DISPATCHSUPPORT_H

// The VAMAS plug-in over the fake session and the real bricklet manager, with stand-ins for the
// exporters: the plug-in's own factories still choose the exporter class (which the stand-in notes),
// and the stand-in writes a one-block file named after the unit's first bricklet, or throws, or
// waits, as the test asks.

#include "Foundation/Session/Session.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "PlugIns/VamasOut/Exporters/VamasOutException.h"
#include "PlugIns/VamasOut/Maps/RawMapsExporter.h"
#include "PlugIns/VamasOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/VamasOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/VamasOut/PeakBackground/PBRawMultiPointExporter.h"
#include "PlugIns/VamasOut/PlugIn/VamasOut.h"
#include "PlugIns/VamasOut/Spectra/SnapshotExporter.h"
#include "PlugIns/VamasOut/Spectra/SweepExporter.h"
#include "Support/DispatchBricklets.h"
#include "Support/FakeSession.h"
#include "Support/VamasExportRun.h"

#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace VamasDispatch {

using ExportDispatch::brickletOf;
using ExportDispatch::Type;

// Stands in for an exporter of the class: notes the unit, then writes one block.
template <class Exporter> class StandInExporter : public Exporter {
public:
    using Behaviour = std::function<void(const PlugIn::BrickletInfo&)>;

    template <class... Arguments>
    explicit StandInExporter(Behaviour behaviour, Arguments&&... arguments)
        : Exporter(std::forward<Arguments>(arguments)...), m_behaviour(std::move(behaviour))
    {
        fixExportTime(*this);
    }

    bool exportData() override
    {
        m_behaviour(this->getBrickletInfo());
        PlugIn::VamasFormat::Experiment& experiment = this->getExperiment();
        experiment = PlugIn::VamasFormat::Experiment();
        experiment.experimentMode = PlugIn::VamasFormat::Norm;
        experiment.scanMode = PlugIn::VamasFormat::Regular;
        experiment.spectralRegionCount = 1;
        PlugIn::VamasFormat::Block block(experiment.experimentMode, experiment.scanMode);
        block.blockIdentifier = L"stand-in";
        block.technique = PlugIn::VamasFormat::Xps;
        block.abscissaLabel = L"Index";
        block.correspondingVariables = {{L"Intensity", L"d"}};
        block.ordinateValues = {1.0, 2.0};
        experiment.blocks.push_back(std::move(block));
        return true;
    }

private:
    Behaviour m_behaviour;
};

// Empties a spectra object, which the manager never hands out, for the dispatch's own test of it.
struct SpectraEmptier : PlugIn::Spectra {
    static void empty(const PlugIn::Spectra& spectra)
    {
        (const_cast<PlugIn::Spectra&>(spectra).*(&SpectraEmptier::m_members)).clear();
    }
};

class DispatchPlugIn : public PlugIn::VamasOut {
public:
    // The exporter classes chosen, in the order of the units.
    std::vector<std::string> created;
    // Every written file's full path, as handed to the hook.
    std::vector<std::wstring> writtenFiles;
    std::vector<bool> overwriteSeen;
    // Units whose first bricklet is one of these throw a VamasOut_Exception, or a standard exception.
    std::set<void*> failing;
    std::set<void*> failingOutsideBase;
    bool emptyFirstSweepGroup = false;
    // Runs at the start of every unit's export (on the export thread).
    std::function<void()> onUnit;

protected:
    const PlugIn::BrickletGroups& sortSelection(PlugIn::BrickletManager& manager) override
    {
        const PlugIn::BrickletGroups& groups = PlugIn::VamasOut::sortSelection(manager);
        if (emptyFirstSweepGroup && !groups.sweepSpectras.empty()) {
            SpectraEmptier::empty(groups.sweepSpectras[0]);
        }
        return groups;
    }

    void handleWrittenFile(const Base::String& fileName) override { writtenFiles.push_back(fileName); }

    std::unique_ptr<PlugIn::ExporterBase> createSweepExporter(const PlugIn::Spectra& spectra) override
    {
        note(PlugIn::VamasOut::createSweepExporter(spectra));
        return std::make_unique<StandInExporter<PlugIn::SweepExporter>>(behaviour(), &spectra, getSession(),
                                                                        getRunningFlag());
    }
    std::unique_ptr<PlugIn::ExporterBase> createSnapshotExporter(const PlugIn::Spectra& spectra) override
    {
        note(PlugIn::VamasOut::createSnapshotExporter(spectra));
        return std::make_unique<StandInExporter<PlugIn::SnapshotExporter>>(behaviour(), &spectra, getSession(),
                                                                           getRunningFlag());
    }
    std::unique_ptr<PlugIn::MapsExporter> createMapsExporter(const PlugIn::BrickletItem& element) override
    {
        note(PlugIn::VamasOut::createMapsExporter(element));
        return std::make_unique<StandInExporter<PlugIn::MapsExporter>>(behaviour(), &element, getSession(),
                                                                       getRunningFlag());
    }
    std::unique_ptr<PlugIn::PBMultiPointExport> createPBExporter(const PlugIn::PBMultiPointItem& element) override
    {
        note(PlugIn::VamasOut::createPBExporter(element));
        return std::make_unique<StandInExporter<PlugIn::PBMultiPointExport>>(behaviour(), &element, getSession(),
                                                                             getRunningFlag());
    }

private:
    template <class Exporter> void note(const std::unique_ptr<Exporter>& exporter)
    {
        PlugIn::ExporterBase* base = exporter.get();
        if (dynamic_cast<PlugIn::RawMapsExporter*>(base) != nullptr) {
            created.push_back("RawMapsExporter");
        } else if (dynamic_cast<PlugIn::MapsExporter*>(base) != nullptr) {
            created.push_back("MapsExporter");
        } else if (dynamic_cast<PlugIn::PBRawMultiPointExporter*>(base) != nullptr) {
            created.push_back("PBRawMultiPointExporter");
        } else if (dynamic_cast<PlugIn::PBMultiPointExport*>(base) != nullptr) {
            created.push_back("PBMultiPointExport");
        } else if (dynamic_cast<PlugIn::SweepExporter*>(base) != nullptr) {
            created.push_back("SweepExporter");
        } else if (dynamic_cast<PlugIn::SnapshotExporter*>(base) != nullptr) {
            created.push_back("SnapshotExporter");
        } else {
            created.push_back("?");
        }
    }

    typename StandInExporter<PlugIn::MapsExporter>::Behaviour behaviour()
    {
        return [this](const PlugIn::BrickletInfo& info) {
            overwriteSeen.push_back(isOverwriteEnabled());
            if (onUnit) {
                onUnit();
            }
            if (failing.count(info.getBricklet()) != 0) {
                throw PlugIn::VamasOut_Exception(L"The stand-in refuses this unit.");
            }
            if (failingOutsideBase.count(info.getBricklet()) != 0) {
                throw std::runtime_error("not a system exception");
            }
        };
    }
};

}  // namespace VamasDispatch

#endif

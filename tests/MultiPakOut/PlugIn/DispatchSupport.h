#ifndef TESTS_MULTIPAKOUT_PLUGIN_DISPATCHSUPPORT_H
#define TESTS_MULTIPAKOUT_PLUGIN_DISPATCHSUPPORT_H

// The MultiPak plug-in over the fake session, with stand-ins for its exporters: the plug-in's own
// factories are asked for every exporter (the stand-in notes the class and what it was asked), and the
// stand-in fills a small valid file, or throws, as the test asks. The groups come from the real
// bricklet manager, to which a test may add units it built itself (multipoint sets, whose marker the
// fake session cannot hand the manager).

#include "Foundation/Session/Session.h"
#include "PlugIns/MultiPakOut/Exporters/MultiPakOutException.h"
#include "PlugIns/MultiPakOut/Maps/MapsExporter.h"
#include "PlugIns/MultiPakOut/MultiPoint/SnapshotMultiPointExport.h"
#include "PlugIns/MultiPakOut/MultiPoint/SweepMultiPointExporter.h"
#include "PlugIns/MultiPakOut/PeakBackground/PBMultiPointExporter.h"
#include "PlugIns/MultiPakOut/PlugIn/MultiPakOut.h"
#include "PlugIns/MultiPakOut/Spectra/SnapshotExporter.h"
#include "PlugIns/MultiPakOut/Spectra/SweepExporter.h"
#include "PlugIns/Utilities/Manager/BrickletGroups.h"
#include "PlugIns/Utilities/Manager/BrickletManager.h"
#include "Support/DispatchBricklets.h"
#include "Support/FakeSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace MultiPakDispatch {

using ExportDispatch::brickletOf;
using ExportDispatch::Type;

// A current-over-voltage curve for the fake session. The trigger axis is named V, and the same
// name must be the key in axes for its description to be found.
inline FakeSession::Bricklet curveOf(Type type, int run)
{
    FakeSession::Bricklet bricklet = brickletOf(type, run, L"");
    bricklet.channel = L"I";
    bricklet.channelGroup = L"I(V)";
    bricklet.triggerAxis = L"V";
    Kestrelle::Session::AxisDescriptor axis;
    axis.valueCount = 3;
    bricklet.axes[L"V"] = axis;
    // One value for each of the 3 steps of the V axis; change both together.
    bricklet.contents = {1, 2, 3};
    return bricklet;
}

// A small file that passes the writer's checks: one block of two doubles.
inline void fillStandInFile(PlugIn::MultiPakFile& file, const wchar_t* fileType)
{
    // Starts from an empty file, so nothing from an earlier call on the same exporter remains.
    file = PlugIn::MultiPakFile();
    file.header[L"Platform"] = L"PC";
    file.header[L"Technique"] = L"XPS";
    file.header[L"FileType"] = fileType;
    file.header[L"FileDate"] = L"2026 01 15";
    file.header[L"NoSpectralReg"] = L"1";
    file.header[L"NoSpatialArea"] = L"1";
    file.dataBlocks = {PlugIn::MultiPakFile::toBlock(std::vector<double>{1.0, 2.0})};
    // Comes after the block is in place; the 1 matches the single data block.
    PlugIn::ExporterBase::setBinaryHeaderWords(file, 1);
    PlugIn::MultiPakRegionDescriptor descriptor;
    // Blocks are numbered from 1 here, so this describes the only one.
    descriptor.blockNumber = 1;
    descriptor.extents = {2, 1, 1};
    // Must agree with the extents: 2 * 1 * 1 doubles of 8 bytes are 16 bytes.
    descriptor.byteCount = 16;
    PlugIn::ExporterBase::setRegionDataOffsets(file, {descriptor});
}

class DispatchPlugIn;

// What a stand-in does when its collecting operation is called: notes the call, then may throw.
void standInCalled(DispatchPlugIn& owner, const PlugIn::BrickletInfo& info, const std::string& call);

// Passes the spectra, session and running flag on to the real exporter, so getBrickletInfo() still
// names the unit; only the collecting is replaced.
class StandInSweep : public PlugIn::SweepExporter {
public:
    StandInSweep(DispatchPlugIn& owner, const PlugIn::Spectra* spectra, Kestrelle::Session* session, bool* running)
        : SweepExporter(spectra, session, running), m_owner(owner)
    {
    }
    bool exportData() override
    {
        // Called before the file is filled, so a unit that throws leaves m_file as it was.
        standInCalled(m_owner, getBrickletInfo(), "SweepExporter");
        fillStandInFile(m_file, L"SPECTRUM");
        return true;
    }

private:
    DispatchPlugIn& m_owner;
};

// Works like StandInSweep but fills in another file type, so the two kinds of spectra can also be
// told apart by the file.
class StandInSnapshot : public PlugIn::SnapshotExporter {
public:
    StandInSnapshot(DispatchPlugIn& owner, const PlugIn::Spectra* spectra, Kestrelle::Session* session, bool* running)
        : SnapshotExporter(spectra, session, running), m_owner(owner)
    {
    }
    bool exportData() override
    {
        standInCalled(m_owner, getBrickletInfo(), "SnapshotExporter");
        fillStandInFile(m_file, L"DEPTHPRO");
        return true;
    }

private:
    DispatchPlugIn& m_owner;
};

// Serves both line exporters, which share the constructor arguments. The name is passed in because
// the template cannot tell which class it stands for.
template <class Line> class StandInLine : public Line {
public:
    StandInLine(DispatchPlugIn& owner, const char* name, const PlugIn::RegionMultiPointSet* set,
                Kestrelle::Session* session, bool* running)
        : Line(set, session, running), m_owner(owner), m_name(name)
    {
    }
    bool exportData() override
    {
        // The this-> is required: members of a base class that depends on a template parameter are
        // not found by plain name.
        standInCalled(m_owner, this->getBrickletInfo(), m_name);
        fillStandInFile(this->m_file, L"LINEPRO");
        return true;
    }

private:
    DispatchPlugIn& m_owner;
    // Only the pointer is kept, so the name must outlive the exporter; the factories pass string
    // literals.
    const char* m_name;
};

class StandInMaps : public PlugIn::MapsExporter {
public:
    StandInMaps(DispatchPlugIn& owner, const PlugIn::BrickletItem* item, Kestrelle::Session* session, bool* running)
        : MapsExporter(item, session, running), m_owner(owner)
    {
    }
    // Defined at the end of the header, because the body reads fields of DispatchPlugIn, which is
    // still incomplete here.
    bool exportSet(int set, Base::ESpDEMScanParameters parameters) override;

private:
    DispatchPlugIn& m_owner;
};

class StandInRawMaps : public PlugIn::RawMapsExporter {
public:
    StandInRawMaps(DispatchPlugIn& owner, const PlugIn::BrickletItem* item, Kestrelle::Session* session, bool* running)
        : RawMapsExporter(item, session, running), m_owner(owner)
    {
    }
    // Defined below for the same reason as StandInMaps::exportSet.
    bool exportKind(int kind) override;

private:
    DispatchPlugIn& m_owner;
};

class StandInPB : public PlugIn::PBMultiPointExporter {
public:
    StandInPB(DispatchPlugIn& owner, const PlugIn::PBMultiPointItem* item, Kestrelle::Session* session, bool* running)
        : PBMultiPointExporter(item, session, running), m_owner(owner)
    {
    }
    // Notes the kind with the class name, so calls shows which kinds were asked for and in which
    // order.
    bool exportData(int kind) override
    {
        standInCalled(m_owner, getBrickletInfo(), "PBMultiPointExporter " + std::to_string(kind));
        // Adds a file without clearing the list, so asking one object for two kinds leaves two
        // files in it.
        m_extraFiles.emplace_back();
        fillStandInFile(m_extraFiles.back(), L"LINEPRO");
        return true;
    }

private:
    DispatchPlugIn& m_owner;
};

// Raw data has no kinds, so the note is the class name alone and each call adds one file.
class StandInPBRaw : public PlugIn::PBRawMultiPointExporter {
public:
    StandInPBRaw(DispatchPlugIn& owner, const PlugIn::PBMultiPointItem* item, Kestrelle::Session* session,
                 bool* running)
        : PBRawMultiPointExporter(item, session, running), m_owner(owner)
    {
    }
    bool exportRawData() override
    {
        standInCalled(m_owner, getBrickletInfo(), "PBRawMultiPointExporter");
        m_extraFiles.emplace_back();
        fillStandInFile(m_extraFiles.back(), L"LINEPRO");
        return true;
    }

private:
    DispatchPlugIn& m_owner;
};

// The real plug-in with its factories, its map parameters and its sorting replaced; the rest of
// the export runs as in the base class.
class DispatchPlugIn : public PlugIn::MultiPakOut {
public:
    // The stand-ins' calls, in order: class name and what was asked.
    std::vector<std::string> calls;
    // Exporter objects made, one per factory call.
    int exportersMade = 0;
    // Units whose first bricklet is one of these throw a MultiPakOut_Exception, or a standard exception.
    std::set<void*> failing;
    // These throw std::runtime_error instead, which exercises the plug-in's handling of exceptions
    // that are not its own. A bricklet in both sets throws the MultiPakOut_Exception, since
    // failing is checked first.
    std::set<void*> failingOutsideBase;
    // A SEM/SAM image's sets: whether each gives a map; a raw image's count of processed sets.
    std::vector<bool> mapSets = {true};
    int rawMapFiles = 1;
    // A SEM/SAM image whose processor fails.
    std::set<void*> failingProcessor;
    // Changes the manager's groups before the export walks them.
    std::function<void(PlugIn::BrickletGroups&)> editGroups;
    // Runs at every collecting call (on the export thread).
    std::function<void()> onUnit;

    std::unique_ptr<PlugIn::SpectraExporter> createSweepExporter(const PlugIn::Spectra* spectra) override
    {
        ++exportersMade;
        return std::make_unique<StandInSweep>(*this, spectra, getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::SpectraExporter> createSnapshotExporter(const PlugIn::Spectra* spectra) override
    {
        ++exportersMade;
        return std::make_unique<StandInSnapshot>(*this, spectra, getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::RegionMultiPointExporter>
    createSweepLineExporter(const PlugIn::RegionMultiPointSet* set) override
    {
        ++exportersMade;
        return std::make_unique<StandInLine<PlugIn::SweepMultiPointExporter>>(*this, "SweepMultiPointExporter", set,
                                                                              getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::RegionMultiPointExporter>
    createSnapshotLineExporter(const PlugIn::RegionMultiPointSet* set) override
    {
        ++exportersMade;
        return std::make_unique<StandInLine<PlugIn::SnapshotMultiPointExport>>(*this, "SnapshotMultiPointExport", set,
                                                                               getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::MapsExporter> createMapsExporter(const PlugIn::BrickletItem* item) override
    {
        ++exportersMade;
        return std::make_unique<StandInMaps>(*this, item, getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::MapsExporter> createRawMapsExporter(const PlugIn::BrickletItem* item) override
    {
        ++exportersMade;
        return std::make_unique<StandInRawMaps>(*this, item, getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::PBMultiPointExporter> createPBExporter(const PlugIn::PBMultiPointItem* item) override
    {
        ++exportersMade;
        return std::make_unique<StandInPB>(*this, item, getSession(), getRunningFlag());
    }
    std::unique_ptr<PlugIn::PBRawMultiPointExporter> createPBRawExporter(const PlugIn::PBMultiPointItem* item) override
    {
        ++exportersMade;
        return std::make_unique<StandInPBRaw>(*this, item, getSession(), getRunningFlag());
    }
    // Takes the place of the real processor: the number of sets is the size of mapSets, and their
    // ids count from 1. With mapSets {true, false} the ids are 1 and 2, and the second set later
    // gives no map.
    void readMapParameters(const PlugIn::BrickletItem& item, Base::ESpDEMScanParameters& parameters) override
    {
        // Checked before the parameters are touched, so a refused image leaves the caller's values
        // unchanged.
        if (failingProcessor.count(item.getBrickletInfo()->getBricklet()) != 0) {
            throw PlugIn::MultiPakOut_Exception(L"The processor refuses this image.");
        }
        // Clears what the caller passed in; the set ids are the only list filled afterwards.
        parameters = Base::ESpDEMScanParameters();
        for (size_t set = 0; set < mapSets.size(); ++set) {
            parameters._setIds.push_back(static_cast<int32_t>(set) + 1);
        }
    }
    // Copies the groups the real sorting returns, so editGroups works on the copy and not on the
    // groups behind the base class's reference. The returned reference points to m_groups, so its
    // content holds until the next call replaces it.
    const PlugIn::BrickletGroups& sortSelection(PlugIn::BrickletManager& manager) override
    {
        m_groups = PlugIn::MultiPakOut::sortSelection(manager);
        if (editGroups) {
            editGroups(m_groups);
        }
        return m_groups;
    }

private:
    // Must be a member, since sortSelection returns a reference to it.
    PlugIn::BrickletGroups m_groups;
};

// The order matters. The call is noted first, so refused units show up in calls too; then onUnit
// runs, and only then may the unit throw. There is no lock around calls, so a test should read it
// once the export has finished.
inline void standInCalled(DispatchPlugIn& owner, const PlugIn::BrickletInfo& info, const std::string& call)
{
    owner.calls.push_back(call);
    if (owner.onUnit) {
        owner.onUnit();
    }
    if (owner.failing.count(info.getBricklet()) != 0) {
        throw PlugIn::MultiPakOut_Exception(L"The stand-in refuses this unit.");
    }
    if (owner.failingOutsideBase.count(info.getBricklet()) != 0) {
        throw std::runtime_error("not a system exception");
    }
}

// The set is a zero-based index into mapSets, one less than the set id. With mapSets {true,
// false}, set 1 is noted but returns false and fills no file.
inline bool StandInMaps::exportSet(int set, Base::ESpDEMScanParameters)
{
    standInCalled(m_owner, getBrickletInfo(), "MapsExporter set " + std::to_string(set));
    // at() throws std::out_of_range when a set beyond mapSets is asked for, instead of reading
    // past the end.
    if (!m_owner.mapSets.at(static_cast<size_t>(set))) {
        return false;
    }
    fillStandInFile(m_file, L"MAP");
    return true;
}

// Makes as many files as rawMapFiles says.
inline bool StandInRawMaps::exportKind(int kind)
{
    standInCalled(m_owner, getBrickletInfo(), "RawMapsExporter " + std::to_string(kind));
    // Cleared on every call, so the files of an earlier kind are not delivered again.
    m_extraFiles.clear();
    for (int i = 0; i < m_owner.rawMapFiles; ++i) {
        m_extraFiles.emplace_back();
        fillStandInFile(m_extraFiles.back(), L"MAP");
    }
    // Only kind 0 counts as delivered, and only with at least one file. For another kind the list
    // is filled all the same, so the caller has to go by the return value and not by the number of
    // files.
    return kind == 0 && !m_extraFiles.empty();
}

}  // namespace MultiPakDispatch

#endif

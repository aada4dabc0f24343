/*
 * Turns an export selection into typed groups in two stages. run() empties the groups, lets
 * collectBricklets() read one record per selected bricklet into m_brickletInfos, and then has
 * classifyBricklets() file pointers to these records. The order matters: the groups point into the
 * vector, so they are cleared before it is refilled, and the vector must not change once filing
 * has begun. A bricklet that cannot be described, or a region-multipoint record without set id,
 * becomes a session message while the others go on.
 */
#include "PlugIns/Utilities/Manager/BrickletManager.h"

#include "PlugIns/Utilities/Bricklets/BrickletProcException.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <algorithm>

namespace PlugIn {

namespace {

// Releases the session's enumeration context however the walk ends.
class BrickletContextGuard {
public:
    explicit BrickletContextGuard(Kestrelle::Session* session) : m_session(session) { }
    // A copy would release the same context a second time.
    BrickletContextGuard(const BrickletContextGuard&) = delete;
    BrickletContextGuard& operator=(const BrickletContextGuard&) = delete;
    ~BrickletContextGuard() { m_session->releaseBrickletContext(&context); }

    // Starts null; getNextBricklet() works on it through its address, and the destructor hands
    // over the same address.
    void* context = nullptr;

private:
    Kestrelle::Session* m_session;
};

}  // namespace

std::wstring makeExportErrorMessage(Kestrelle::Session* session, void* bricklet, const std::wstring& reason)
{
    return L"Error when trying to export >" + session->getResultDataFileSpec(bricklet) + L"<: " + reason;
}

BrickletManager::BrickletManager(Kestrelle::Session* session, void* selection)
    : m_selection(selection), m_session(session)
{
}

BrickletGroups* BrickletManager::run()
{
    m_groups.clear();
    collectBricklets();
    classifyBricklets(m_brickletInfos, m_groups, m_session);
    return &m_groups;
}

void BrickletManager::collectBricklets()
{
    m_brickletInfos.clear();
    const int total = m_session->getBrickletCount();
    // The session's count only sizes the vector; the walk over the selection decides how many
    // records there are.
    if (total > 0) {
        m_brickletInfos.reserve(static_cast<size_t>(total));
    }
    BrickletContextGuard guard(m_session);
    for (void* bricklet = m_session->getNextBricklet(&guard.context, m_selection); bricklet != nullptr;
         bricklet = m_session->getNextBricklet(&guard.context, m_selection)) {
        BrickletInfo info;
        try {
            info.readFromSession(m_session, m_selection, bricklet);
        } catch (const BrickletProcException& exception) {
            m_session->addMessage(makeExportErrorMessage(m_session, bricklet, exception.getMessage()));
            continue;
        }
        m_brickletInfos.push_back(std::move(info));
    }
}

void BrickletManager::classifyBricklets(std::vector<BrickletInfo>& records, BrickletGroups& groups,
                                        Kestrelle::Session* session)
{
    groups.clear();
    // The set id comes from the result file: a record without one cannot join a set, and costs only
    // itself. It leaves the records before any group points at them.
    const auto kept = std::stable_partition(records.begin(), records.end(), [&](const BrickletInfo& info) {
        // Records of other kinds pass whatever their cycle, and a cycle of 0 still counts as a set
        // id.
        if (!info.isRegionMultiPoint() || info.getSupplementaryData().getCycle() >= 0) {
            return true;
        }
        try {
            PLUGIN_CLASSIFICATION_ERROR(RegionMultiPointSet::noSetIdText);
        } catch (const Base::Exception& exception) {
            session->addMessage(makeExportErrorMessage(session, info.getBricklet(), exception.getMessage()));
        }
        return false;
    });
    records.erase(kept, records.end());
    for (BrickletInfo& info : records) {
        groups.addBricklet(&info);
    }
    groups.sort();
}

}  // namespace PlugIn

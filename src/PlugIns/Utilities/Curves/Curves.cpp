/*
 * Decides which records form a curve and under which hash keys its group finds that curve.
 * SPSCurve and PhaseAmplitudeCurve accept a record linked to a member; the other three compare
 * attributes with those kept from the first record. lookupKeys and indexKeys have to agree with
 * belongs: a key shared by too many curves only costs extra candidates, but a key built
 * differently on the two sides would hide a curve and lead to a second one. addBrickletInfo tests
 * belongs itself, so direct calls obey the same rule as calls through a group.
 */
#include "PlugIns/Utilities/Curves/Curves.h"

#include "PlugIns/Utilities/Bricklets/InternalError.h"

#include <functional>
#include <string>

namespace PlugIn {

namespace {

size_t combine(size_t seed, size_t value)
{
    // The seed is shifted and the value is not, so the order of the arguments matters; both sides
    // of a lookup must combine their values in the same order.
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

size_t runAndFileKey(int runCycle, const Base::String& file)
{
    return combine(std::hash<std::wstring>()(file), std::hash<int>()(runCycle));
}

size_t continuationKey(int runCycle, const Base::String& channel, const Base::String& file, long long scanCycle)
{
    // The scan cycle is taken as long long because the record supplies an int and the curve a
    // 64-bit count; equal numbers must give the same hash.
    return combine(combine(runAndFileKey(runCycle, file), std::hash<std::wstring>()(channel)),
                   std::hash<long long>()(scanCycle));
}

size_t handleKey(void* bricklet)
{
    // Hashes the address, not the content of the bricklet.
    return std::hash<void*>()(bricklet);
}

// A linked curve is found through any bricklet of the record's chains within the selection.
void neighbourKeys(const BrickletInfo& info, CurveKeys& keys)
{
    // Both directions are needed, since a record may be filed before or after the records it is
    // linked to.
    for (void* bricklet : info.getPredecessorsInSelection()) {
        keys.push_back(handleKey(bricklet));
    }
    for (void* bricklet : info.getSuccessorsInSelection()) {
        keys.push_back(handleKey(bricklet));
    }
}

bool byScanCycle(const BrickletInfo* a, const BrickletInfo* b)
{
    // Records with equal scan cycles keep their filing order, because sortMembers is stable.
    return a->getScanCycleCount() < b->getScanCycleCount();
}

}  // namespace

// SPM spectroscopy

const wchar_t* const SPSCurve::refusalText = L"Given BrickletInfo does not belong to this SPSCurve object.";
const wchar_t* const SPSCurve::duplicateText = L"A SPSCurve object for given BrickletInfo already exists in SPSCurves";
const wchar_t* const SPSCurve::foundText = L"Given BrickletInfo does not belong to the found SPSCurve object.";

// The base class comes first and refuses a null record, so the initialisers after it can
// dereference the pointer.
SPSCurve::SPSCurve(BrickletInfo* first)
    : CurveMembers(first), m_channelName(first->getChannelName()), m_parentResultFileSpec(first->getParentResultFileSpec())
{
}

bool SPSCurve::belongs(const BrickletInfo* info) const
{
    // One linked member is enough. The stored channel name and file are not compared.
    return hasLinkedMember(checked(info, __LINE__, __FILE__));
}

void SPSCurve::addBrickletInfo(BrickletInfo* info)
{
    if (!belongs(info)) {
        PLUGIN_CLASSIFICATION_ERROR(refusalText);
    }
    // A record that is a member already leaves the curve unchanged.
    append(info);
}

void SPSCurve::sortBrickletInfos()
{
    sortMembers(byScanCycle);
}

void SPSCurve::lookupKeys(const BrickletInfo& info, CurveKeys& keys)
{
    neighbourKeys(info, keys);
}

void SPSCurve::indexKeys(CurveKeys& keys) const
{
    // The curve is filed under its members' own bricklets, while lookupKeys asks for the
    // neighbours of a record. With members A and B, a record whose predecessor is B finds the
    // curve under B.
    for (const BrickletInfo* member : m_members) {
        keys.push_back(handleKey(member->getBricklet()));
    }
}

void SPSCurve::keysOfAdded(const BrickletInfo& info, CurveKeys& keys)
{
    // Earlier members stay in the curve, so their keys remain valid and only the new one has to be
    // added.
    keys.push_back(handleKey(info.getBricklet()));
}

// Atom manipulation

const wchar_t* const AtMaCurve::refusalText = L"Given BrickletInfo does not belong to this AtMaCurve object.";
const wchar_t* const AtMaCurve::duplicateText =
    L"An AtMaCurve object for given BrickletInfo already exists in AtMaCurves";
const wchar_t* const AtMaCurve::foundText = L"Given BrickletInfo does not belong to the found AtMaCurve object.";

AtMaCurve::AtMaCurve(BrickletInfo* first) : CurveMembers(first), m_parentResultFileSpec(first->getParentResultFileSpec())
{
}

bool AtMaCurve::belongs(const BrickletInfo* info) const
{
    const BrickletInfo& record = checked(info, __LINE__, __FILE__);
    // The scan cycle plays no part, so gaps and repeated scan cycles are accepted.
    return record.getRunCycleCount() == getRunCycleCount() && record.getParentResultFileSpec() == m_parentResultFileSpec;
}

void AtMaCurve::addBrickletInfo(BrickletInfo* info)
{
    if (!belongs(info)) {
        PLUGIN_CLASSIFICATION_ERROR(refusalText);
    }
    append(info);
}

void AtMaCurve::sortBrickletInfos()
{
    sortMembers(byScanCycle);
}

void AtMaCurve::lookupKeys(const BrickletInfo& info, CurveKeys& keys)
{
    keys.push_back(runAndFileKey(info.getRunCycleCount(), info.getParentResultFileSpec()));
}

void AtMaCurve::indexKeys(CurveKeys& keys) const
{
    // Both values are fixed by the first record, so the key stays the same as the curve grows and
    // keysOfAdded has nothing to add.
    keys.push_back(runAndFileKey(getRunCycleCount(), m_parentResultFileSpec));
}

// Signal over time

const wchar_t* const SignalOverTimeCurve::refusalText =
    L"Given BrickletInfo does not belong to this SignalOverTimeCurve object.";
const wchar_t* const SignalOverTimeCurve::duplicateText =
    L"A SignalOverTimeCurve object for given BrickletInfo already exists in SignalOverTimeCurves";
const wchar_t* const SignalOverTimeCurve::foundText =
    L"Given BrickletInfo does not belong to the found SignalOverTimeCurves object.";

SignalOverTimeCurve::SignalOverTimeCurve(BrickletInfo* first)
    : CurveMembers(first),
      // In 64 bits: after a scan cycle of INT_MAX comes no record, rather than one of INT_MIN.
      m_expectedScanCycleCount(static_cast<long long>(first->getScanCycleCount()) + 1),
      m_channelName(first->getChannelName()), m_parentResultFileSpec(first->getParentResultFileSpec())
{
}

bool SignalOverTimeCurve::belongs(const BrickletInfo* info) const
{
    const BrickletInfo& record = checked(info, __LINE__, __FILE__);
    // A curve begun with scan cycle 4 accepts only 5 next. If 6 comes instead, it is refused here,
    // and the group starts another curve with it.
    return record.getRunCycleCount() == getRunCycleCount() && record.getChannelName() == m_channelName &&
           record.getScanCycleCount() == m_expectedScanCycleCount &&
           record.getParentResultFileSpec() == m_parentResultFileSpec;
}

void SignalOverTimeCurve::addBrickletInfo(BrickletInfo* info)
{
    if (!belongs(info)) {
        PLUGIN_CLASSIFICATION_ERROR(refusalText);
    }
    // The expected count moves on only for a record really appended; otherwise the curve would
    // skip a scan cycle.
    if (append(info)) {
        ++m_expectedScanCycleCount;
    }
}

void SignalOverTimeCurve::sortBrickletInfos()
{
    sortMembers(byScanCycle);
}

void SignalOverTimeCurve::lookupKeys(const BrickletInfo& info, CurveKeys& keys)
{
    keys.push_back(continuationKey(info.getRunCycleCount(), info.getChannelName(), info.getParentResultFileSpec(),
                                   info.getScanCycleCount()));
}

void SignalOverTimeCurve::indexKeys(CurveKeys& keys) const
{
    // The key contains the expected scan cycle, so it changes with every appended record: a curve
    // begun at 4 is filed under 5, then under 6. The old key stays in the group's index until it
    // is rebuilt, and belongs turns away what is found through it.
    keys.push_back(continuationKey(getRunCycleCount(), m_channelName, m_parentResultFileSpec, m_expectedScanCycleCount));
}

void SignalOverTimeCurve::keysOfAdded(const BrickletInfo&, CurveKeys& keys) const
{
    // Reads the count that addBrickletInfo has advanced, so it must be called after the record is
    // added. This is why it needs the curve, unlike its static namesakes.
    indexKeys(keys);
}

// Phase/amplitude

const wchar_t* const PhaseAmplitudeCurve::refusalText =
    L"Given BrickletInfo does not belong to this PhaseAmplitudeCurve object.";
const wchar_t* const PhaseAmplitudeCurve::duplicateText =
    L"A PhaseAmplitudeCurve object for given BrickletInfo already exists in PhaseAmplitudeCurves";
const wchar_t* const PhaseAmplitudeCurve::foundText =
    L"Given BrickletInfo does not belong to the found PhaseAmplitudeCurves object.";

// The scan cycle is kept for callers; belongs does not compare it.
PhaseAmplitudeCurve::PhaseAmplitudeCurve(BrickletInfo* first)
    : CurveMembers(first), m_scanCycleCount(first->getScanCycleCount()),
      m_parentResultFileSpec(first->getParentResultFileSpec())
{
}

bool PhaseAmplitudeCurve::belongs(const BrickletInfo* info) const
{
    return hasLinkedMember(checked(info, __LINE__, __FILE__));
}

void PhaseAmplitudeCurve::addBrickletInfo(BrickletInfo* info)
{
    if (!belongs(info)) {
        PLUGIN_CLASSIFICATION_ERROR(refusalText);
    }
    append(info);
}

void PhaseAmplitudeCurve::sortBrickletInfos()
{
    sortMembers([](const BrickletInfo* a, const BrickletInfo* b) {
        // The casts select the plain std::wstring comparison by character code, in which "Z" comes
        // before "a".
        return static_cast<const std::wstring&>(a->getChannelName()) < static_cast<const std::wstring&>(b->getChannelName());
    });
}

void PhaseAmplitudeCurve::lookupKeys(const BrickletInfo& info, CurveKeys& keys)
{
    neighbourKeys(info, keys);
}

void PhaseAmplitudeCurve::indexKeys(CurveKeys& keys) const
{
    // As the curve is filed under every member, a record linked to just one of the channels still
    // finds it.
    for (const BrickletInfo* member : m_members) {
        keys.push_back(handleKey(member->getBricklet()));
    }
}

void PhaseAmplitudeCurve::keysOfAdded(const BrickletInfo& info, CurveKeys& keys)
{
    keys.push_back(handleKey(info.getBricklet()));
}

// Unspecific curves

const wchar_t* const UnspecificCurve::refusalText = L"Given BrickletInfo does not belong to this UnspecificCurve object.";
const wchar_t* const UnspecificCurve::duplicateText =
    L"A UnspecificCurve object for given BrickletInfo already exists in UnspecificCurves";
const wchar_t* const UnspecificCurve::foundText =
    L"Given BrickletInfo does not belong to the found UnspecificCurve object.";

UnspecificCurve::UnspecificCurve(BrickletInfo* first)
    : CurveMembers(first), m_parentResultFileSpec(first->getParentResultFileSpec())
{
}

bool UnspecificCurve::belongs(const BrickletInfo* info) const
{
    const BrickletInfo& record = checked(info, __LINE__, __FILE__);
    // The kind of the record is not tested, so the caller has to choose the right group before
    // filing.
    return record.getRunCycleCount() == getRunCycleCount() && record.getParentResultFileSpec() == m_parentResultFileSpec;
}

void UnspecificCurve::addBrickletInfo(BrickletInfo* info)
{
    if (!belongs(info)) {
        PLUGIN_CLASSIFICATION_ERROR(refusalText);
    }
    append(info);
}

void UnspecificCurve::sortBrickletInfos()
{
    sortMembers(byScanCycle);
}

void UnspecificCurve::lookupKeys(const BrickletInfo& info, CurveKeys& keys)
{
    // Must use the same two values, in the same order, as indexKeys below.
    keys.push_back(runAndFileKey(info.getRunCycleCount(), info.getParentResultFileSpec()));
}

void UnspecificCurve::indexKeys(CurveKeys& keys) const
{
    keys.push_back(runAndFileKey(getRunCycleCount(), m_parentResultFileSpec));
}

}  // namespace PlugIn

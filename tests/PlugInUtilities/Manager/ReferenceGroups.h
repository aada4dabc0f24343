/*
 * Renders one list of Plain records as text along two independent paths, so that comparing two
 * strings compares two groupings. reference() gets a group name for a record from groupOf(), lets
 * fileInto() choose the object inside it, orders the result with sortObjects() and prints it;
 * actual() skips those steps and walks the lists a BrickletGroups already holds. Both number
 * records by their index in the list they are given, so both calls need the same list in the same
 * order. Objects point into that list, which has to stay unchanged until the text is built.
 */
#ifndef TESTS_PLUGINUTILITIES_MANAGER_REFERENCEGROUPS_H
#define TESTS_PLUGINUTILITIES_MANAGER_REFERENCEGROUPS_H

// A plain second grouping of an export selection, written straight from the filing rules without
// the manager's indexes, and a text form of both groupings, so that a test can hold the manager's
// groups against it for any selection. Records are named by their position in collection order.

#include "PlugIns/Utilities/Manager/BrickletGroups.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace ReferenceGroups {

// What the filing rules read of one collected bricklet.
struct Plain {
    // Identity of the record: links and positions are matched by comparing this pointer, and
    // nothing in this header dereferences it.
    void* handle = nullptr;
    int type = 0;
    std::wstring tag;
    int run = 0;
    int scan = 0;
    std::wstring channel;
    std::wstring file;
    std::vector<void*> predecessors;  // within the selection, nearest first
    std::vector<void*> successors;
    bool markerValid = false;
    int markerScanType = 0;
    // Starts as true, so a record without a marker looks like one whose marker names no raster;
    // markerValid tells the two apart.
    bool rasterEmpty = true;
    int cycle = 0;
};

// Takes technique, links and marker data from the manager's own record, so a comparison built on
// it checks the filing but not those inputs. A Plain filled by hand checks them as well.
inline Plain plainOf(const PlugIn::BrickletInfo& info)
{
    Plain plain;
    plain.handle = info.getBricklet();
    plain.type = info.getType();
    plain.tag = info.getTechnique();
    plain.run = info.getRunCycleCount();
    plain.scan = info.getScanCycleCount();
    plain.channel = info.getChannelName();
    plain.file = info.getParentResultFileSpec();
    plain.predecessors = info.getPredecessorsInSelection();
    plain.successors = info.getSuccessorsInSelection();
    const PlugIn::SupplementaryData& data = info.getSupplementaryData();
    plain.markerValid = data.isValid();
    plain.markerScanType = data.getScanType();
    const PlugIn::ReducedRaster& raster = data.getReducedRaster();
    // One value at or below zero is enough: third 0 with fourth 5 counts as empty, third 1 with
    // fourth 2 does not.
    plain.rasterEmpty = raster.third <= 0.0 || raster.fourth <= 0.0;
    plain.cycle = data.getCycle();
    return plain;
}

// Expects a lower-case tag, because the comparisons are case-sensitive: "sam" passes and "SAM"
// does not.
inline bool multiPointTechnique(const std::wstring& tag)
{
    // These names have to match as a whole, unlike the two patterns below.
    static const std::vector<std::wstring> corvane = {L"xps_corvane", L"ups_corvane", L"aes_corvane", L"iss_corvane",
                                                      L"sam"};
    // "ixps" counts as a prefix and "sam_aes" at any place in the tag. compare() clips its length
    // to the string, so an empty or short tag is simply unequal and not out of range.
    return tag.compare(0, 4, L"ixps") == 0 || tag.find(L"sam_aes") != std::wstring::npos ||
        std::find(corvane.begin(), corvane.end(), tag) != corvane.end();
}

inline bool regionMultiPoint(const Plain& b)
{
    // Scan type 0 counts only with an empty raster. With a filled raster, with scan type 3 or
    // without a valid marker the record is filed with the ordinary spectra.
    const bool pointSet =
        b.markerValid && (b.markerScanType == 1 || b.markerScanType == 2 || (b.markerScanType == 0 && b.rasterEmpty));
    return multiPointTechnique(b.tag) && (b.type == 6 || b.type == 13) && pointSet;
}

// The group of a record by the filing rules, first rule first.
inline std::string groupOf(const Plain& b)
{
    // Worked out first because it splits types 6 and 13 between two groups each: type 6 with tag
    // ixps and scan type 2 gives sweepMultiPointSets, the same record with tag xps gives
    // sweepSpectras.
    const bool region = regionMultiPoint(b);
    if (b.type == 6 && !region)
        return "sweepSpectras";
    if (b.type == 13 && !region)
        return "snapshotSpectras";
    if (b.type == 8 || b.type == 14)
        return "espImages";
    if (b.type == 16)
        return "esp2DImages";
    // Types 5 and 12 have no other rule: type 5 with tag xps fails this test and the later ones
    // and ends in unsupportedBricklets.
    if ((b.type == 5 || b.type == 12) && multiPointTechnique(b.tag))
        return "pbMultiPoints";
    if (region && b.type == 6)
        return "sweepMultiPointSets";
    if (region && b.type == 13)
        return "snapshotMultiPointSets";
    if (b.type == 1)
        return "spsCurves";
    if (b.type == 2)
        return "atmaCurves";
    if (b.type == 11)
        return "signalOverTimeCurves";
    if (b.type == 10)
        return "phaseAmplitudeCurves";
    if (b.type == 9 || b.type == 15 || b.type == 3)
        return "unspecificCurves";
    if (b.type == 4)
        return "spmImages";
    if (b.type == 7)
        return "volumeCitsData";
    // Codes without a rule, such as 0 or 17, end here too, so a record is never left without a
    // group name.
    return "unsupportedBricklets";
}

// Searches the record's own two chains for the handle of a member; the members' chains are not
// read. One hit is enough, so a record three steps away from a member still counts as linked as
// long as its chain reaches that far.
inline bool linked(const Plain& record, const std::vector<const Plain*>& members)
{
    for (const Plain* member : members) {
        for (const auto* chain : {&record.predecessors, &record.successors}) {
            if (std::find(chain->begin(), chain->end(), member->handle) != chain->end()) {
                return true;
            }
        }
    }
    return false;
}

// One curve, spectra object or item while it is filed.
struct Object {
    // Not empty once an object exists: objects are created together with their first record, and
    // front() is read without a check.
    std::vector<const Plain*> members;
    long long expectedScan = 0;  // signal over time only
};

// Files records one after another into the first object that accepts them, as the rule says.
inline void fileInto(std::vector<Object>& objects, const Plain& record, const std::string& group)
{
    for (Object& object : objects) {
        // The first filed record speaks for the object in run, file and channel. Sorting waits
        // until filing is over, so front() is still that record here.
        const Plain& first = *object.members.front();
        bool accepts = false;
        // "spectra" is not a group name but a shared rule key, passed for both ordinary spectra
        // groups and for the objects inside a region set.
        if (group == "spectra") {
            accepts = record.run == first.run && record.file == first.file && linked(record, object.members);
        } else if (group == "spsCurves" || group == "phaseAmplitudeCurves") {
            // Neither run nor file is compared, so one object may span several run cycles;
            // sortObjects() has to allow for that.
            accepts = linked(record, object.members);
        } else if (group == "atmaCurves" || group == "unspecificCurves") {
            accepts = record.run == first.run && record.file == first.file;
        } else if (group == "signalOverTimeCurves") {
            // Scans have to continue in steps of one. Scans 3, 5, 4 give the objects 3 4 and 5:
            // the 5 finds 4 expected and opens its own object, then the 4 still fits the first.
            accepts = record.run == first.run && record.channel == first.channel && record.file == first.file &&
                record.scan == object.expectedScan;
        }
        if (accepts) {
            object.members.push_back(&record);
            ++object.expectedScan;
            // The first fit ends the search. A record linked to two objects joins the earlier one
            // and the two are not merged, so the order of arrival shapes the result.
            return;
        }
    }
    // The cast comes before the addition, since adding 1 to an int of 2147483647 would overflow.
    // The expected scan is then 2147483648, which no record can have, so such an object takes no
    // further signal-over-time record.
    objects.push_back(Object{{&record}, static_cast<long long>(record.scan) + 1});
}

// Objects by run cycle, members by scan cycle (phase/amplitude: by channel name); both stable, so
// that equal keys keep filing order as the manager keeps them.
inline void sortObjects(std::vector<Object>& objects, const std::string& group)
{
    // Has to run before the members are sorted, because the key is the run of the first filed
    // member. If run 2, scan 5 was filed before run 1, scan 3, the object sorts as run 2; with the
    // members sorted first it would sort as run 1.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const Object& a, const Object& b) { return a.members.front()->run < b.members.front()->run; });
    for (Object& object : objects) {
        if (group == "phaseAmplitudeCurves") {
            std::stable_sort(object.members.begin(), object.members.end(),
                             [](const Plain* a, const Plain* b) { return a->channel < b->channel; });
        } else {
            std::stable_sort(object.members.begin(), object.members.end(),
                             [](const Plain* a, const Plain* b) { return a->scan < b->scan; });
        }
    }
}

using Positions = std::map<const void*, size_t>;

// Objects holding records 0 and 2, and record 1, read as "[0 2][1]". A handle that is not among
// the records prints as "?", so an unexpected bricklet shows up in the comparison instead of being
// dropped.
inline std::string objectsText(const std::vector<std::vector<void*>>& objects, const Positions& positions)
{
    std::string text;
    for (const auto& object : objects) {
        text += "[";
        for (size_t i = 0; i < object.size(); ++i) {
            const auto found = positions.find(object[i]);
            text += (i == 0 ? "" : " ") + (found == positions.end() ? std::string("?") : std::to_string(found->second));
        }
        text += "]";
    }
    return text;
}

inline std::vector<std::vector<void*>> handlesOf(const std::vector<Object>& objects)
{
    std::vector<std::vector<void*>> handles;
    for (const Object& object : objects) {
        handles.emplace_back();
        for (const Plain* member : object.members) {
            handles.back().push_back(member->handle);
        }
    }
    return handles;
}

// Converts character by character, which keeps ASCII names readable. Names in both texts pass
// through here, so other characters are altered alike on both sides.
inline std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Sets the order of the lines, which actual() repeats by hand. A group that groupOf() returns but
// this list lacks would vanish from the reference text.
const std::vector<std::string> groupNames = {
    "sweepSpectras",        "snapshotSpectras",       "espImages", "esp2DImages",    "pbMultiPoints",
    "sweepMultiPointSets",  "snapshotMultiPointSets", "spsCurves", "atmaCurves",     "signalOverTimeCurves",
    "phaseAmplitudeCurves", "unspecificCurves",       "spmImages", "volumeCitsData", "unsupportedBricklets",
};

// The grouping of the records (in collection order) by the rules, one line per group. A
// region-multipoint record with a negative set id is refused: it is in no group.
inline std::string reference(const std::vector<Plain>& records)
{
    Positions positions;
    for (size_t i = 0; i < records.size(); ++i) {
        // emplace() keeps the first position if a handle occurs twice.
        positions.emplace(records[i].handle, i);
    }
    std::map<std::string, std::vector<Object>> objects;
    // Region sets: (set id, file) in order of creation, each with its spectra objects.
    std::map<std::string, std::vector<std::pair<std::pair<int, std::wstring>, std::vector<Object>>>> sets;
    for (const Plain& record : records) {
        const std::string group = groupOf(record);
        if (group == "sweepSpectras" || group == "snapshotSpectras") {
            fileInto(objects[group], record, "spectra");
        } else if (group == "sweepMultiPointSets" || group == "snapshotMultiPointSets") {
            // The record's position is already taken, so the numbers of later records do not
            // shift.
            if (record.cycle < 0) {
                continue;
            }
            auto& list = sets[group];
            // The file belongs to the key: set id 1 in two files makes two sets.
            const auto key = std::make_pair(record.cycle, record.file);
            auto set = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == key; });
            if (set == list.end()) {
                list.emplace_back(key, std::vector<Object>());
                // emplace_back() may move the list's storage, so the iterator is taken anew.
                set = list.end() - 1;
            }
            fileInto(set->second, record, "spectra");
        } else if (group.find("Curves") != std::string::npos) {
            // Catches the five groups with "Curves" in their name; that name then selects the rule
            // in fileInto().
            fileInto(objects[group], record, group);
        } else {
            // The remaining groups hold single records, so each record becomes an object of its
            // own.
            objects[group].push_back(Object{{&record}, 0});
        }
    }
    std::string text;
    for (const std::string& group : groupNames) {
        text += group + ":";
        if (group == "sweepMultiPointSets" || group == "snapshotMultiPointSets") {
            auto& list = sets[group];
            // Compares the set id alone; sets of equal id from different files stay in order of
            // creation.
            std::stable_sort(list.begin(), list.end(),
                             [](const auto& a, const auto& b) { return a.first.first < b.first.first; });
            for (auto& set : list) {
                sortObjects(set.second, "spectra");
                // Brings its own leading space, so an empty set group ends at the colon, while an
                // empty group of another kind has a space after it. actual() has to reproduce both
                // forms.
                text += " {" + std::to_string(set.first.first) + " " + narrow(set.first.second) + " " +
                    objectsText(handlesOf(set.second), positions) + "}";
            }
        } else if (group == "unsupportedBricklets") {
            // Stays in collection order, whereas the single-record groups below are still sorted
            // by run cycle.
            text += " " + objectsText(handlesOf(objects[group]), positions);
        } else {
            sortObjects(objects[group], group);
            text += " " + objectsText(handlesOf(objects[group]), positions);
        }
        text += "\n";
    }
    return text;
}

// Adds to counted instead of setting it, so a caller that wants a fresh count has to pass zero.
// The sum covers the handles really read and is meant to be held against the count a group
// reports.
template <class List> std::vector<std::vector<void*>> handlesOfCurves(const List& curves, int& counted)
{
    std::vector<std::vector<void*>> handles;
    for (const auto& curve : curves) {
        handles.emplace_back();
        for (int i = 0; i < curve.getBrickletCount(); ++i) {
            handles.back().push_back(curve.getBrickletInfo(i)->getBricklet());
        }
        counted += static_cast<int>(handles.back().size());
    }
    return handles;
}

// Wraps an item as an object with one handle, so the item at position 3 prints as "[3]", just like
// a single-record object of the reference.
template <class Items> std::vector<std::vector<void*>> handlesOfItems(const Items& items, int& counted)
{
    std::vector<std::vector<void*>> handles;
    for (const auto& item : items) {
        handles.push_back({item.getBrickletInfo()->getBricklet()});
    }
    counted += static_cast<int>(handles.size());
    return handles;
}

// counted has to arrive as zero, because it is compared with the count of the whole group at the
// end.
inline std::string setsText(const PlugIn::RegionMultiPointSets& sets, const Positions& positions, int& counted)
{
    std::string text;
    for (const PlugIn::RegionMultiPointSet& set : sets) {
        // Counted per set as well, so that a wrong count points to its set. The reference text has
        // no such notes, so a note makes the comparison fail.
        int inSet = 0;
        const auto handles = handlesOfCurves(set.getSpectras(), inSet);
        text += " {" + std::to_string(set.getSetId()) + " " + narrow(set.getParentResultFileSpec()) + " " +
            objectsText(handles, positions) + "}";
        if (inSet != set.getBrickletCount()) {
            text += "(set count " + std::to_string(set.getBrickletCount()) + ")";
        }
        counted += inSet;
    }
    if (counted != sets.getBrickletCount()) {
        text += " (count " + std::to_string(sets.getBrickletCount()) + " of " + std::to_string(counted) + ")";
    }
    return text;
}

// The manager's groups in the same form; a group whose count differs from what it holds says so.
inline std::string actual(const PlugIn::BrickletGroups& groups, const std::vector<Plain>& records)
{
    Positions positions;
    for (size_t i = 0; i < records.size(); ++i) {
        positions.emplace(records[i].handle, i);
    }
    std::string text;
    int total = 0;
    // Appends one line and adds its count to the total; reported is what the group itself claims
    // to hold.
    const auto line = [&](const char* name, const std::vector<std::vector<void*>>& handles, int counted, int reported) {
        text += std::string(name) + ": " + objectsText(handles, positions);
        if (counted != reported) {
            text += " (count " + std::to_string(reported) + " of " + std::to_string(counted) + ")";
        }
        text += "\n";
        total += counted;
    };
    int counted = 0;
    auto handles = handlesOfCurves(groups.sweepSpectras, counted);
    line("sweepSpectras", handles, counted, groups.sweepSpectras.getBrickletCount());
    counted = 0;
    handles = handlesOfCurves(groups.snapshotSpectras, counted);
    line("snapshotSpectras", handles, counted, groups.snapshotSpectras.getBrickletCount());
    counted = 0;
    handles = handlesOfItems(groups.espImages, counted);
    // No separate count is read for the item lists, so the same number goes in twice and the count
    // note cannot appear for them.
    line("espImages", handles, counted, counted);
    counted = 0;
    handles = handlesOfItems(groups.esp2DImages, counted);
    line("esp2DImages", handles, counted, counted);
    counted = 0;
    handles = handlesOfItems(groups.pbMultiPoints, counted);
    line("pbMultiPoints", handles, counted, counted);
    counted = 0;
    text += "sweepMultiPointSets:" + setsText(groups.sweepMultiPointSets, positions, counted) + "\n";
    // The set groups do not go through the lambda, so their count is added here; without it the
    // total compared at the end would fall short.
    total += counted;
    counted = 0;
    text += "snapshotMultiPointSets:" + setsText(groups.snapshotMultiPointSets, positions, counted) + "\n";
    total += counted;
    counted = 0;
    handles = handlesOfCurves(groups.spsCurves.getCurves(), counted);
    line("spsCurves", handles, counted, groups.spsCurves.getBrickletCount());
    counted = 0;
    handles = handlesOfCurves(groups.atmaCurves.getCurves(), counted);
    line("atmaCurves", handles, counted, groups.atmaCurves.getBrickletCount());
    counted = 0;
    handles = handlesOfCurves(groups.signalOverTimeCurves.getCurves(), counted);
    line("signalOverTimeCurves", handles, counted, groups.signalOverTimeCurves.getBrickletCount());
    counted = 0;
    handles = handlesOfCurves(groups.phaseAmplitudeCurves.getCurves(), counted);
    line("phaseAmplitudeCurves", handles, counted, groups.phaseAmplitudeCurves.getBrickletCount());
    counted = 0;
    handles = handlesOfCurves(groups.unspecificCurves.getCurves(), counted);
    line("unspecificCurves", handles, counted, groups.unspecificCurves.getBrickletCount());
    counted = 0;
    handles = handlesOfItems(groups.spmImages, counted);
    line("spmImages", handles, counted, counted);
    counted = 0;
    handles = handlesOfItems(groups.volumeCitsData, counted);
    line("volumeCitsData", handles, counted, counted);
    handles.clear();
    for (const PlugIn::BrickletInfo* info : groups.unsupportedBricklets) {
        handles.push_back({info->getBricklet()});
    }
    line("unsupportedBricklets", handles, static_cast<int>(handles.size()), static_cast<int>(handles.size()));
    // A last check on the overall count, which may be off even when the single groups agree with
    // theirs.
    if (total != groups.getBrickletCount()) {
        text += "total count " + std::to_string(groups.getBrickletCount()) + " of " + std::to_string(total) + "\n";
    }
    return text;
}

}  // namespace ReferenceGroups

#endif

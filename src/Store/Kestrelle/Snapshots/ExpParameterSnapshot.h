#ifndef STORE_KESTRELLE_EXPPARAMETERSNAPSHOT_H
#define STORE_KESTRELLE_EXPPARAMETERSNAPSHOT_H

#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Store {

class ChunkEEParamMod;
class ChunkEEParams;
class ChunkMarker;

// A parameter tree with the time (header time stamp of the chunk) of its last change. The result set
// keeps one current snapshot per kind and hands clones to its bricklets; clones are not changed
// afterwards. No locks: the result set changes its snapshots under its own mutex.
//
// The tree is either the snapshot's own or one shared with others (a chunk's records, frozen
// copies), which is never changed: the first change copies it. A shared tree holds active
// parameters only, so that its copy is the whole tree.
class ExpParameterSnapshot {
public:
    ExpParameterSnapshot();
    ExpParameterSnapshot(const ExpParameterSnapshot&) = delete;
    ExpParameterSnapshot& operator=(const ExpParameterSnapshot&) = delete;
    virtual ~ExpParameterSnapshot();

    int64_t getTimeStamp() const { return m_timeStamp; }
    // A number that no other state of any snapshot's tree in the process has had: new with every
    // change, so that what was worked out from the tree can be kept until it changes.
    uint64_t getRevision() const { return m_revision; }
    // The held tree; its address stays the same until the snapshot changes a shared tree.
    const ExpParameters* getExpParameters() const { return m_shared ? m_shared.get() : &m_parameters; }
    std::vector<const ExpParameter*> getParameters(const Base::String& setName, const Base::String& pattern,
                                                   int index) const;
    int getCountParameters() const;
    Base::String toString() const;

protected:
    // Copies of the source's sets (active parameters only) and its time stamp.
    void copyFrom(const ExpParameterSnapshot& source);
    // The tree to change in place; a shared tree is copied first.
    ExpParameters& changeParameters();

    // The own tree, empty while a shared one is held.
    ExpParameters m_parameters;
    std::shared_ptr<const ExpParameters> m_shared;
    int64_t m_timeStamp = 0;
    uint64_t m_revision = makeRevision();

private:
    static uint64_t makeRevision();
};

// The experiment-element parameters: built from an EEParams chunk, then changed by EEParamMod chunks
// and by the foreign-parameter and parameter-array markers.
class ExpElParameterSnapshot : public ExpParameterSnapshot {
public:
    // The set name of the parameters that markers announce.
    static const wchar_t* const ForeignInstanceName;

    ExpElParameterSnapshot();
    // Every parameter of the chunk, instance by instance; the chunk's time. A chunk read from a file
    // shares its records.
    explicit ExpElParameterSnapshot(const ChunkEEParams* chunk);

    // Updates (or adds) the chunk's parameter; the chunk's time. Axis positions are not used.
    void applyParameterModification(const ChunkEEParamMod* chunk);

    // Each makes its value with Base::Value::factory: a type name the factory does not know changes
    // nothing; the factory's exceptions pass to the caller, the snapshot unchanged.
    void addForeignParameter(const Base::String& name, const Base::String& unit, const Base::String& typeName,
                             const Base::String& valueText, int64_t timeStamp);
    void updateForeignParameter(const Base::String& name, const Base::String& unit, const Base::String& typeName,
                                const Base::String& valueText, int64_t timeStamp);
    // Makes the foreign parameter inactive.
    void removeForeignParameter(const Base::String& name, int64_t timeStamp);
    void resizeParameterArray(const Base::String& instanceName, const Base::String& name, int number, int oldSize,
                              int newSize, int64_t timeStamp);

    // The caller owns the clone.
    ExpElParameterSnapshot* clone() const;
    // A clone for a bricklet, never changed: it shares this snapshot's tree unless that holds an
    // inactive parameter, which a clone leaves out. The caller owns it.
    ExpElParameterSnapshot* freeze();

private:
    // Set by the changes that can leave a parameter inactive.
    bool m_mayHoldInactive = false;
};

// The parameters of the axes, one set per axis named like the axis.
class AxisParameterSnapshot : public ExpParameterSnapshot {
public:
    // Replaces the set of one axis by the parameters of an axis-meta-information marker:
    // "ZELB$AXIS_META_INFORMATION-" axis (";" name "," value "," unit "," type)... A text without
    // data throws Base::Exception (logged), a parameter of other than four fields
    // ResultStoreException; either leaves the snapshot as it was. A type the value factory does not
    // know is logged and its parameter left out.
    void addAxisMetaInformation(const ChunkMarker* marker);

    // The caller owns the clone.
    AxisParameterSnapshot* clone() const;
};

}  // namespace Store

#endif

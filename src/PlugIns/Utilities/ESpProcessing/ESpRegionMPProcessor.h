#ifndef PLUGINUTILITIES_ESPREGIONMPPROCESSOR_H
#define PLUGINUTILITIES_ESPREGIONMPPROCESSOR_H

// One acquisition region measured at several sample points: per point its scan record and its
// physical values. The set must outlive the processor and its facade.

#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include <memory>
#include <vector>

namespace PlugIn {

class RegionMultiPointSet;

// A point's scan record, its supplement size and its values.
struct ESpRegionParameters : Base::ESpESCAScanParameters {
    int32_t _supplementSizeX = -1;
    int32_t _supplementSizeY = -1;
    // Kept for the record layout; nothing reads them.
    int32_t _reservedA = -1;
    int32_t _reservedB = -1;
    int32_t _reservedC = -1;
    int32_t _reservedD = -1;
    CountedValues* _values = nullptr;  // the point's entry of the point values, not owned
    int32_t _brickletCount = -1;
};

class ESpRegionMPProcessorImpl : public ESpDataProcessor {
public:
    // An empty set, or a first point without bricklets, constructs without reading anything.
    ESpRegionMPProcessorImpl(Kestrelle::Session* session, const RegionMultiPointSet* set);
    ~ESpRegionMPProcessorImpl() override;

    // The first bricklet of the first point, or null.
    void* getBricklet() override;
    // False for an empty set; otherwise every point processed (snapshot points summed block by
    // block into one K-value block with sumSnapshots).
    virtual bool process(bool sumSnapshots);

    std::vector<ESpRegionParameters>& getRegionParameters() { return m_pointParameters; }
    std::vector<CountedValues>& getPointValues() { return m_pointValues; }

    void processPoint(int point, bool sumSnapshots);
    void initPointParameters(int point);

private:
    const RegionMultiPointSet* m_set;
    std::vector<CountedValues> m_pointValues;
    std::vector<ESpRegionParameters> m_pointParameters;
};

class ESpRegionMPProcessor {
public:
    ESpRegionMPProcessor(Kestrelle::Session* session, const RegionMultiPointSet* set);
    ESpRegionMPProcessor(const ESpRegionMPProcessor&) = delete;
    ESpRegionMPProcessor& operator=(const ESpRegionMPProcessor&) = delete;
    virtual ~ESpRegionMPProcessor();

    virtual bool process(bool sumSnapshots);
    AxisInfo getAxisInfo() const;
    const ChannelCorrections& getChannelCorrections() const;
    std::vector<ESpRegionParameters>& getRegionParameters();
    std::vector<CountedValues>& getPointValues();
    int getOutputPointCount() const;
    void* getBricklet();

private:
    std::unique_ptr<ESpRegionMPProcessorImpl> _impl;
};

}  // namespace PlugIn

#endif

#ifndef MAIN_PROCESSING_ESPDEMIMAGEDATAPROCESSOR_H
#define MAIN_PROCESSING_ESPDEMIMAGEDATAPROCESSOR_H

#include "Main/Processing/ESpBaseDataProcessor.h"

#include <QList>
#include <QMultiMap>

#include <map>

namespace Main {

class BrickletDataProcessor;

// The data processor of peak/background (DEM and SEM) bricklets: the catalogue of the bricklet's
// peak/background sets, the layout of its raw counts, and one plane of the selected set in the
// display mode, delivered to the owner as its forward-down image. A set s has the set-list entries
// "s.0" (peak), "s.1" (background 1) and "s.2" (background 2) of the planes it measures.
// Lives on the stack of one processing run.
class ESpDemImageDataProcessor : public ESpBaseDataProcessor {
public:
    ESpDemImageDataProcessor(BrickletDataProcessor* ownerProcessor, ProcessedBrickletData* data);
    ~ESpDemImageDataProcessor() override = default;

    // The base correction with the selected set's own dwell time where the bricklet lists one.
    void correctDeadTime(std::vector<double>& counts) override;
    // Where the energy steps, from the position of the energy axis among the bricklet's axes.
    virtual void setUpEnergyLoop();
    // Zeros become one below the smallest value above zero, when zero is the smallest value.
    virtual void raiseZeroMinimum(std::vector<int32_t>& values, int64_t count);
    // Hands the plane to the owner as the processed data's forward-down image.
    virtual void deliverPlane(const std::vector<int32_t>& values, int64_t count);

    // 0x20 clear disabled channels, 1 dead time, 2 event size, 4 normalisation (full processing only).
    void setCorrectionBits(int32_t bits) { correctionBits = bits; }
    void setSelectedSet(int32_t set) { selectedSet = set; }
    void setDisplayMode(const Base::String& mode) { displayMode = mode; }

    void readDemParameters();
    void readSetEnergies();
    void readImageSize();
    int countSets();
    void buildSetList(int count);
    // Set number -> "1:  (284.50 eV)": one-based, keyed by the zero-based number.
    std::map<int, Base::String> getSetLabels() const;
    // The plane positions (0 peak, 1 background 1, 2 background 2) the set measures.
    QList<int> getSetPlanes(int set) const;
    // Computes and delivers the plane; the number of values computed, 0 when there was nothing to
    // compute (logged, nothing delivered).
    int computePlane(const int32_t* values, int count, bool readChannelCount);

    // Raises the selected set to the smallest set listed and adds the (set, plane position) pairs of
    // every listed set to the planes, as the processors that keep a selection between runs do.
    void publishSets(int32_t& selected, QMultiMap<int, int>& planes, std::map<int, Base::String>& labels) const;

    // "Peak", "Background 1", "Background 2", "P-B", "(P-B)/B", "(P-B)/(P+B)" by index 0 to 5, any
    // other index "Peak".
    static Base::String getDisplayModeName(int index);
    // 284.5 -> "284.50": five significant digits with the point and trailing zeros, in the C locale.
    static Base::String formatEnergy(double energy);

    int32_t getWidth() const { return width; }
    int32_t getHeight() const { return height; }
    int32_t getEnergyLoop() const { return energyLoop; }
    double getLineScanLength() const { return lineScanLength; }
    bool isPointIndexAxis() const { return pointIndexAxis; }
    const std::vector<Base::String>& getSetEntries() const { return setEntries; }

protected:
    int findAxisPosition(const Base::String& name) const;
    int countSelectedPlanes() const;
    int findSelectedFirstEntry() const;
    // Adds up each run of channelCount values in place; the number of sums.
    int64_t sumChannels(std::vector<int32_t>& values, int64_t count) const;
    // The corrections of the correction bits on the first count values, which take their corrected
    // whole counts.
    void applyCorrections(std::vector<int32_t>& values, int64_t count);
    // The set number of an entry "s.p"; false when the text before the "." is no number.
    static bool readSetNumber(const Base::String& entry, int& set, int& plane);
    // The per-set parameter base.s by its DEM name, else its SEM name, in the energy-axis set and the
    // "Spectroscopy" set.
    const Store::ExpParameter* findSetParameter(const wchar_t* demName, const wchar_t* semName, int set);
    void useDemSets();

    const Store::BrickletDescriptor* demBricklet;
    ProcessedBrickletData* demProcessedData;
    int32_t width = 0;
    int32_t height = 0;
    int32_t energyLoop = 0;
    int32_t correctionBits = 0;
    double lineScanLength = 0.0;
    BrickletDataProcessor* owner;
    bool pointIndexAxis = true;
    std::vector<Base::String> setEntries;
    std::map<int, Base::String> setEnergyLabels;
    int32_t selectedSet = 0;
    int32_t selectedPlaneCount = -1;
    Base::String displayMode;
    int32_t selectedFirstEntry = -1;
    int32_t setEntryCount = 0;
    double peakEnergy = 0.0;
    double background1Energy = 0.0;
    double background2Energy = 0.0;
};

}  // namespace Main

#endif

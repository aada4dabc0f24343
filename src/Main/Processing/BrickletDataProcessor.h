#ifndef MAIN_PROCESSING_BRICKLETDATAPROCESSOR_H
#define MAIN_PROCESSING_BRICKLETDATAPROCESSOR_H

#include "Main/Processing/DirectionImageSet.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Core/String.h"
#include "Store/Chunkfile/Model/ChunkCCS.h"

#include <QPointF>
#include <QVector>

#include <cstdint>
#include <vector>

namespace Main {

class ProcDataInterface {
public:
    virtual void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                                       std::vector<unsigned char>& image, bool markMissing) = 0;
    virtual ~ProcDataInterface() = default;
};

// What every bricklet processor shares: the synchronous run that loads the bricklet's raw values and
// hands them to processData, and the steps the kind-specific processors call. A processor and its
// processed data are used by one thread at a time.
class BrickletDataProcessor : public ProcDataInterface {
public:
    explicit BrickletDataProcessor(ProcessedBrickletData* data);
    // Releases the data reference that the last run took, on the bricklet it was taken on.
    ~BrickletDataProcessor() override;

    BrickletDataProcessor(const BrickletDataProcessor&) = delete;
    BrickletDataProcessor& operator=(const BrickletDataProcessor&) = delete;

    void convertToColorIndices(int32_t width, int32_t height, const std::vector<int32_t>& values,
                               std::vector<unsigned char>& image, bool markMissing) override;
    virtual void processData(const int32_t* values, int count);

    // Loads the raw values (waiting for them), runs processData and returns the processed data as far
    // as it got; every failure is logged, none escapes. A run holds one data reference until the next
    // run or the processor's end.
    ProcessedBrickletData* processBrickletData();
    void setProcessedBrickletData(ProcessedBrickletData* data);
    ProcessedBrickletData* getProcessedBrickletData() const { return processedData; }

    // The channel's transfer function applied to a raw value; a function it does not know, a
    // parameter it lacks or a divisor of 0 gives the raw value (the last two with a warning).
    static double toPhysicalValue(double raw, const Store::ChunkCCS::ChannelDescription& channel);
    static void shrinkRangeByPercent(int32_t& low, int32_t& high, double percent);
    static void computePercentileRange(int32_t& low, int32_t& high, const std::vector<int32_t>& values,
                                       bool markMissing, int32_t marker);

    // Fills the direction image of the code (5, 6, 9, 10) from the set's values, `step` values apart,
    // recording the lines the values did not fill and marking their pixels just below the smallest
    // value read. The output must hold width x height values.
    void fillDirectionImage(DirectionImageSet& set, std::vector<int32_t>& out, int direction, int step);
    // One forward-up image of width x height from the set's values (the output is resized to it).
    void fillForwardUpImage(DirectionImageSet& set, int32_t width, int32_t height, std::vector<int32_t>& out);
    // The curve of the first grid point of the direction and sweep (1 forward, 2 backward).
    void readPointCurve(DirectionImageSet& set, int direction, int sweep, int count, int step,
                        std::vector<int32_t>& out, bool reversed);
    // Value i becomes the point (i, -value); the range follows the stored values.
    static void toPointList(const std::vector<int32_t>& values, QVector<QPointF>& points, double& minimum,
                            double& maximum);

protected:
    // The bricklet's file name, "<unknown>" without a bricklet.
    Base::String getFileName() const;
    // text + "for >" + file name + "<" + " - line " + line + " in " + source file name.
    Base::String locate(const Base::String& text, int line, const char* sourceFile) const;
    // Logs the located text at level Error in the error log and throws it as Base::Exception.
    [[noreturn]] void fail(const Base::String& text, int line, const char* sourceFile) const;
    // The largest number of values this bricklet may hold: its maximum data count, or the values
    // given when it states none.
    int64_t getDataLimit(int count) const;

    Store::BrickletDescriptor* brickletDescriptor;
    ProcessedBrickletData* processedData;

private:
    // The bricklet on which this processor holds one data reference, if any.
    Store::BrickletDescriptor* m_referencedBricklet = nullptr;
};

Base::String sourceFileName(const char* path);

}  // namespace Main

#endif

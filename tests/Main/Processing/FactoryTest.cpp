#include "Main/Processing/BrickletDataProcessorCreator.h"
#include "Main/Processing/CurveBrickletDataProcessor.h"
#include "Main/Processing/ESpDemImageBrickletDataProcessor.h"
#include "Main/Processing/ESpDemMultipointBrickletDataProcessor.h"
#include "Main/Processing/ESpImageBrickletDataProcessor.h"
#include "Main/Processing/ESpSnapshotBrickletDataProcessor.h"
#include "Main/Processing/ESpSpectraBrickletDataProcessor.h"
#include "Main/Processing/ImageBrickletDataProcessor.h"
#include "Main/Processing/VolumeCITSBrickletDataProcessor.h"

#include "Support/LogCapture.h"
#include "Support/WrittenBricklet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using WrittenBricklets::WrittenBricklet;

enum class Made {
    None,
    Curve,
    Image,
    Volume,
    Spectra,
    Snapshots,
    ESpImage,
    DemMultipoint,
    RawDemMultipoint,
    DemImage,
    RawDemImage
};

Made kindOf(const Main::BrickletDataProcessor* processor)
{
    if (processor == nullptr) {
        return Made::None;
    }
    // The most derived classes first.
    if (dynamic_cast<const Main::ESpRawDemMultipointBrickletDataProcessor*>(processor)) {
        return Made::RawDemMultipoint;
    }
    if (dynamic_cast<const Main::ESpDemMultipointBrickletDataProcessor*>(processor)) {
        return Made::DemMultipoint;
    }
    if (dynamic_cast<const Main::ESpRawDemImageBrickletDataProcessor*>(processor)) {
        return Made::RawDemImage;
    }
    if (dynamic_cast<const Main::ESpDemImageBrickletDataProcessor*>(processor)) {
        return Made::DemImage;
    }
    if (dynamic_cast<const Main::ESpImageBrickletDataProcessor*>(processor)) {
        return Made::ESpImage;
    }
    if (dynamic_cast<const Main::ESpSpectraBrickletDataProcessor*>(processor)) {
        return Made::Spectra;
    }
    if (dynamic_cast<const Main::ESpSnapshotBrickletDataProcessor*>(processor)) {
        return Made::Snapshots;
    }
    if (dynamic_cast<const Main::ImageBrickletDataProcessor*>(processor)) {
        return Made::Image;
    }
    if (dynamic_cast<const Main::VolumeCITSBrickletDataProcessor*>(processor)) {
        return Made::Volume;
    }
    return dynamic_cast<const Main::CurveBrickletDataProcessor*>(processor) ? Made::Curve : Made::None;
}

TEST(ProcessorFactory, OneProcessorClassPerType)
{
    const WrittenBricklet written(WrittenBricklets::image(4, 4, std::vector<int32_t>(16, 1)));
    Store::BrickletDescriptor* bricklet = written.descriptor();
    const std::string file = bricklet->getFileName().getString(false);
    struct Case {
        int type;
        Made made;
        const char* name;
    };
    const Case cases[] = {
        {0, Made::Curve, "SPM Spectroscopy"},
        {1, Made::Curve, "Atom Manipulation"},
        {2, Made::Curve, "Force Curve"},
        {3, Made::Curve, "Phase/Amplitude Curve"},
        {4, Made::Curve, "Signal Over Time"},
        {5, Made::Curve, "Interferometer Curve"},
        {6, Made::Curve, "1D Curve"},
        {7, Made::Image, "2D SPM"},
        {8, Made::ESpImage, "2D ESp"},
        {9, Made::DemMultipoint, "Path Spectroscopy"},
        {10, Made::Spectra, "ESp Region"},
        {11, Made::Volume, "Volume CITS"},
        {12, Made::RawDemMultipoint, "Raw Path Spectroscopy"},
        {13, Made::DemImage, "ESp SEM/SAM"},
        {14, Made::Snapshots, "ESp Snapshot Sequence"},
        {15, Made::RawDemImage, "ESp Image Map"},
        {16, Made::None, "Unset"},
    };
    for (const Case& c : cases) {
        bricklet->setBrickletType(static_cast<Store::BrickletDescriptor::enBrickletType>(c.type));
        ProcessedBrickletData data(bricklet, nullptr, false);
        LogCapture capture;
        const Main::BrickletDataProcessorCreator creator(&data);
        std::unique_ptr<Main::BrickletDataProcessor> processor(creator.getProcessor());
        EXPECT_EQ(kindOf(processor.get()), c.made) << c.type;
        const std::vector<std::string> lines = capture.getErrlogMessages();
        if (c.made == Made::None) {
            ASSERT_EQ(lines.size(), 1u) << c.type;
            EXPECT_EQ(lines[0], "Factory: Cannot create a DataProcessor for >" + file + "< of type >" + c.name + "<");
        } else {
            EXPECT_TRUE(lines.empty()) << c.type;
            EXPECT_EQ(processor->getProcessedBrickletData(), &data);
        }
        ASSERT_EQ(data.getBricklets().size(), 1);
        EXPECT_EQ(data.getBricklets()[0], bricklet);
    }
}

// Descriptors linked into a continuation chain by the test.
class ChainLink : public Store::BrickletDescriptor {
public:
    ChainLink() { setBrickletType(Curve1D); }
    void follows(const BrickletDescriptor* previous) { setPredecessor(previous); }
    void leadsTo(const BrickletDescriptor* next) { setSuccessor(next); }
};

TEST(ProcessorFactory, BrickletListIsTheWholeChainInOrder)
{
    ChainLink links[4];
    for (int i = 0; i < 4; ++i) {
        links[i].follows(i > 0 ? &links[i - 1] : nullptr);
        links[i].leadsTo(i < 3 ? &links[i + 1] : nullptr);
    }
    // One predecessor and two successors of the processed bricklet, and every other position alike.
    for (ChainLink& processed : links) {
        ProcessedBrickletData data(&processed, nullptr, false);
        const Main::BrickletDataProcessorCreator creator(&data);
        delete creator.getProcessor();
        const QVector<Store::BrickletDescriptor*> list = data.getBricklets();
        ASSERT_EQ(list.size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(list[i], &links[i]);
        }
    }
}

TEST(ProcessorFactory, ChainComingBackEndsTheWalk)
{
    ChainLink a, b, c;
    // a -> b -> c -> a, and the predecessors the same way round.
    a.leadsTo(&b);
    b.leadsTo(&c);
    c.leadsTo(&a);
    a.follows(&c);
    b.follows(&a);
    c.follows(&b);
    const QVector<Store::BrickletDescriptor*> list = Main::BrickletDataProcessorCreator::collectBricklets(&b);
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[1], &a);
    EXPECT_EQ(list[2], &b);
}

}  // namespace

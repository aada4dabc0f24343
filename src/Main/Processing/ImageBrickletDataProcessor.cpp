#include "Main/Processing/ImageBrickletDataProcessor.h"

#include "Main/Imaging/Levelling/BackgroundLevelling.h"

#include "Base/Config/Configuration.h"
#include "Base/Logging/LogManager.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

#include <limits>

namespace Main {

namespace {

// The part of an axis name after its last "::".
Base::String nameAfterScope(const Base::String& name)
{
    const size_t scope = name.rfind(L"::");
    return scope == Base::String::npos ? name : Base::String(name.substr(scope + 2));
}

const wchar_t* directionSuffix(int direction)
{
    switch (direction) {
    case DirectionImageSet::FwdUp: return L" Fwd-Up";
    case DirectionImageSet::FwdDown: return L" Fwd-Down";
    case DirectionImageSet::BwdUp: return L" Bwd-Up";
    case DirectionImageSet::BwdDown: return L" Bwd-Down";
    default: return L"";
    }
}

// The plain image of one direction of the set, with its line limits as the levelling reads them.
struct LevellingInput {
    LevellingInput(const DirectionImageSet& set, int direction)
    {
        const QMap<int, int>* map = ImageBrickletDataProcessor::getIncompleteLines(set, direction, backward);
        if (map != nullptr) {
            limits = map->toStdMap();
        }
    }
    std::map<int, int> limits;
    bool backward = false;
};

}  // namespace

ImageBrickletDataProcessor::ImageBrickletDataProcessor(ProcessedBrickletData* data) : BrickletDataProcessor(data)
{
    backgroundSubtraction = readDefaultBackgroundSubtraction();
}

int ImageBrickletDataProcessor::toBackgroundSubtraction(const Base::String& name)
{
    if (name == L"Simple") {
        return Simple;
    }
    if (name == L"Advanced") {
        return Advanced;
    }
    if (name == L"Linewise") {
        return Linewise;
    }
    return None;
}

int ImageBrickletDataProcessor::readDefaultBackgroundSubtraction()
{
    // Read by the first processor made, whichever of the processor threads that is.
    static const Base::String configured = Base::Configuration::getInstance().getStringValue(
        L"Main.ImageBrickletDataProcessor.DefaultBackgroundSubtraction", L"Simple");
    return toBackgroundSubtraction(configured);
}

void ImageBrickletDataProcessor::setUpDirections(DirectionImageSet& set, const Store::ChunkCCS::AxisDescription& xAxis,
                                                 const Store::ChunkCCS::AxisDescription& yAxis)
{
    set.getDirections() = DirectionImageSet::Forward | DirectionImageSet::Up;
    set.getWidth() = xAxis.m_numberOfClocks;
    set.getHeight() = yAxis.m_numberOfClocks;
    if (xAxis.m_scanFunctionTypeName == L"triangular") {
        set.getDirections() |= DirectionImageSet::Backward;
        set.getWidth() = xAxis.m_numberOfClocks / 2;
    }
    if (yAxis.m_scanFunctionTypeName == L"triangular") {
        set.getDirections() |= DirectionImageSet::Down;
        set.getHeight() = yAxis.m_numberOfClocks / 2;
    }
}

const QMap<int, int>* ImageBrickletDataProcessor::getIncompleteLines(const DirectionImageSet& set, int direction,
                                                                     bool& backward)
{
    backward = direction == DirectionImageSet::BwdUp || direction == DirectionImageSet::BwdDown;
    switch (direction) {
    case DirectionImageSet::FwdUp: return &set.incompleteLines[0];
    case DirectionImageSet::FwdDown: return &set.incompleteLines[1];
    case DirectionImageSet::BwdUp: return &set.incompleteLines[2];
    case DirectionImageSet::BwdDown: return &set.incompleteLines[3];
    default: return nullptr;
    }
}

void ImageBrickletDataProcessor::backgroundSubtractionSimple(std::vector<int32_t>& image, const DirectionImageSet& set,
                                                             int direction)
{
    const LevellingInput input(set, direction);
    const LevellingImage levelling{image, set.getWidth(), set.getHeight(), input.limits, input.backward};
    const LevellingOutcome outcome = levelSimple(levelling);
    if (outcome == LevellingOutcome::WidthTooSmall || outcome == LevellingOutcome::HeightTooSmall) {
        BASE_TRACE(L"Main", Base::Info,
                   L"BackgroundSubstraction for >"
                       << getFileName() << L"<" << directionSuffix(direction) << L": "
                       << (outcome == LevellingOutcome::WidthTooSmall ? L"width too small for correction"
                                                                      : L"height too small for correction"));
    }
}

void ImageBrickletDataProcessor::backgroundSubtractionLeastSquares(std::vector<int32_t>& image,
                                                                   const DirectionImageSet& set, int direction)
{
    const LevellingInput input(set, direction);
    const LevellingImage levelling{image, set.getWidth(), set.getHeight(), input.limits, input.backward};
    if (levelLeastSquares(levelling) == LevellingOutcome::PlaneParallelToValues) {
        BASE_TRACE(L"Main", Base::Warning,
                   L"Don't perform backgroundSubtractionLeastSquares,applying plane would cause a floating point "
                   L"exception (division by zero)");
    }
}

void ImageBrickletDataProcessor::backgroundSubtractionLinewise(std::vector<int32_t>& image,
                                                               const DirectionImageSet& set, int direction)
{
    const LevellingInput input(set, direction);
    levelLinewise(LevellingImage{image, set.getWidth(), set.getHeight(), input.limits, input.backward});
}

void ImageBrickletDataProcessor::processData(const int32_t* values, int count)
{
    const Store::ChunkCCS::ChannelDataDescription* channelData =
        brickletDescriptor->getChannelDataDescription(brickletDescriptor->getChunkBricklet()->getChannelDataID());
    if (channelData == nullptr) {
        fail(L"BrickletDataProcessor: Channel data description missing ", __LINE__, __FILE__);
    }
    if (channelData->m_dimensions != 2) {
        fail(L"BrickletDataProcessor: Wrong dimension ", __LINE__, __FILE__);
    }
    BASE_TRACE(L"Main", Base::Info,
               L"BrickletDataProcessor: Get pixmap from 2D data " << L"for >" << getFileName() << L"<");
    const Store::ChunkCCS::ChannelDescription* channel =
        brickletDescriptor->getChannelDescription(channelData->m_masterChannelID);
    if (channel == nullptr) {
        fail(L"BrickletDataProcessor: Channel description missing ", __LINE__, __FILE__);
    }
    if (channel->m_unitName != L"m" && !unitChecked) {
        backgroundSubtraction = None;
        unitChecked = true;
    }

    bool invert = false;
    if (channel->m_transferFunctionName == L"TFF_MultiLinear1D") {
        const auto& parameters = channel->m_transferFunctionParameters;
        const auto neutral = parameters.find(Base::String(L"NeutralFactor"));
        const auto pre = parameters.find(Base::String(L"PreFactor"));
        if (neutral != parameters.end() && pre != parameters.end()) {
            invert = (neutral->second < 0 && pre->second > 0) || (neutral->second > 0 && pre->second < 0);
        }
    } else if (channel->m_transferFunctionName == L"TFF_Linear1D") {
        const auto factor = channel->m_transferFunctionParameters.find(Base::String(L"Factor"));
        invert = factor != channel->m_transferFunctionParameters.end() && factor->second < 0;
    }

    const Store::ChunkCCS::AxisDescription* xAxis = brickletDescriptor->getAxisDescription(channel->m_masterAxisID);
    if (xAxis == nullptr || nameAfterScope(xAxis->m_name) != L"X") {
        fail(L"BrickletDataProcessor: Axis description for X missing ", __LINE__, __FILE__);
    }
    const Store::ChunkCCS::AxisDescription* yAxis = brickletDescriptor->getAxisDescription(xAxis->m_masterAxisID);
    if (yAxis == nullptr || nameAfterScope(yAxis->m_name) != L"Y") {
        fail(L"BrickletDataProcessor: Axis description for Y missing ", __LINE__, __FILE__);
    }

    std::vector<int32_t> negated;
    if (invert) {
        negated.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            // -(-2147483648) does not exist: it becomes the largest value.
            negated[static_cast<size_t>(i)] =
                values[i] == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -values[i];
        }
        values = negated.data();
    }

    DirectionImageSet set(values, count);
    setUpDirections(set, *xAxis, *yAxis);
    const int64_t width = set.getWidth();
    const int64_t height = set.getHeight();
    const int directionCount = (DirectionImageSet::hasFwdUp(set.getDirections()) ? 1 : 0) +
        (DirectionImageSet::hasBwdUp(set.getDirections()) ? 1 : 0) +
        (DirectionImageSet::hasFwdDown(set.getDirections()) ? 1 : 0) +
        (DirectionImageSet::hasBwdDown(set.getDirections()) ? 1 : 0);
    // The clocks come from the file: an image that the bricklet cannot hold is refused before anything
    // is allocated for it.
    if (width < 1 || height < 1) {
        fail(L"BrickletDataProcessor: Image size below one point ", __LINE__, __FILE__);
    }
    const int64_t total = width * height * directionCount;
    if (total > std::numeric_limits<int32_t>::max() || total > getDataLimit(count)) {
        fail(L"BrickletDataProcessor: Image larger than the bricklet's data ", __LINE__, __FILE__);
    }

    static const int codes[4] = {DirectionImageSet::FwdUp, DirectionImageSet::BwdUp, DirectionImageSet::FwdDown,
                                 DirectionImageSet::BwdDown};
    std::vector<int32_t> images[4];
    for (int d = 0; d < 4; ++d) {
        if (DirectionImageSet::hasDirections(set.getDirections(), codes[d] & 3, codes[d] & 12)) {
            images[d].assign(static_cast<size_t>(width * height), 0);
            fillDirectionImage(set, images[d], codes[d], 1);
        }
    }
    processedData->setWidth(static_cast<int32_t>(width));
    processedData->setHeight(static_cast<int32_t>(height));
    processedData->setVariant(backgroundSubtraction);
    for (int d = 0; d < 4; ++d) {
        if (static_cast<int64_t>(images[d].size()) != width * height) {
            continue;
        }
        switch (backgroundSubtraction) {
        case Simple: backgroundSubtractionSimple(images[d], set, codes[d]); break;
        case Advanced: backgroundSubtractionLeastSquares(images[d], set, codes[d]); break;
        case Linewise: backgroundSubtractionLinewise(images[d], set, codes[d]); break;
        default: break;
        }
    }
    const bool incomplete[4] = {processedData->isFwdUpIncomplete(), processedData->isBwdUpIncomplete(),
                                processedData->isFwdDownIncomplete(), processedData->isBwdDownIncomplete()};
    std::vector<unsigned char>* targets[4] = {&processedData->getImageData0(), &processedData->getImageData1(),
                                              &processedData->getImageData2(), &processedData->getImageData3()};
    for (int d = 0; d < 4; ++d) {
        convertToColorIndices(static_cast<int32_t>(width), static_cast<int32_t>(height), images[d], *targets[d],
                              incomplete[d]);
    }
}

}  // namespace Main

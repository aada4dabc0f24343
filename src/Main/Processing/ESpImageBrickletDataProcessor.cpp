/*
 * Fixes the image set to forward and down and takes its width and height from the clock counts of
 * the x and y axes.
 */
#include "Main/Processing/ESpImageBrickletDataProcessor.h"

namespace Main {

void ESpImageBrickletDataProcessor::setUpDirections(DirectionImageSet& set,
                                                    const Store::ChunkCCS::AxisDescription& xAxis,
                                                    const Store::ChunkCCS::AxisDescription& yAxis)
{
    set.getDirections() = DirectionImageSet::Forward | DirectionImageSet::Down;
    set.getWidth() = xAxis.m_numberOfClocks;
    set.getHeight() = yAxis.m_numberOfClocks;
}

}  // namespace Main

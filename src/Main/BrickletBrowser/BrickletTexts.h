#ifndef MAIN_BRICKLETBROWSER_BRICKLETTEXTS_H
#define MAIN_BRICKLETBROWSER_BRICKLETTEXTS_H

#include "Store/Chunkfile/Model/ChunkCCS.h"
#include "Store/Kestrelle/Markers/MarkerRecords.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Store {
class BrickletDescriptor;
}

// The texts the bricklet table shows of a bricklet, each from the plain values it is made of, so that
// every rule can be checked apart from a loaded bricklet.
namespace Main {
namespace BrickletTexts {

// "512 x 256"; empty without axes.
QString formatAxisSizes(const std::vector<std::pair<Base::String, int32_t>>& dimensions);

// The first entry with its line feeds as spaces, "..." after it when more follow; empty for none.
QString formatShortList(const QStringList& entries);
// Every entry, joined with " \n".
QString formatFullList(const QStringList& entries);

// The creation comment (when not empty) and then the image comments.
QStringList getCommentList(const Store::BrickletDescriptor& bricklet);
QStringList getImageCommentList(const Store::BrickletDescriptor& bricklet);

// "instrument: data set (variant) / parameter set (variant)", a variant left out when empty or
// "Default".
QString formatCalibrationEntry(const Store::InstrumentInformation& information);
QStringList getCalibrationList(const Store::BrickletDescriptor& bricklet);

// The count alone when complete, "B of A" when not; -1 stands for an unknown count.
QString formatFillLevel(int maxCount, int count);

// The names of the codes, a code repeating the one before it left out, zeros skipped; a non-empty
// text begins with a space.
QString formatViewTypes(const std::vector<uint64_t>& codes, const std::function<QString(uint64_t)>& nameOf);

// The steps of a sub-grid along one table set: 0 when none, the common step, or -1 when the steps
// differ.
int getSubGridStep(const std::vector<Store::ChunkCCS::Triplet>& triplets);

// The axis tool tip of columns 7 and 8: "X [m] - Y [m]", for volume data a line "sub-grid: X x Y".
QString formatAxisToolTip(const Store::BrickletDescriptor& bricklet);

// Display strings of the bricklets, joined with ", ".
QString formatBrickletList(const std::vector<const Store::BrickletDescriptor*>& bricklets);

}  // namespace BrickletTexts
}  // namespace Main

#endif

#ifndef MAIN_PROCESSING_BRICKLETDATAPROCESSORCREATOR_H
#define MAIN_PROCESSING_BRICKLETDATAPROCESSORCREATOR_H

#include "Main/Processing/ProcessedBrickletData.h"

#include <QVector>

namespace Main {

class BrickletDataProcessor;

// Picks and creates the processor of a bricklet's type and gives the processed data the bricklet's
// continuation chain. The caller takes the processor and deletes it.
class BrickletDataProcessorCreator {
public:
    // The processed data must carry a descriptor.
    explicit BrickletDataProcessorCreator(ProcessedBrickletData* data);

    BrickletDataProcessor* getProcessor() const { return processor; }

    // The continuation chain of the bricklet, from its first predecessor to its last successor; a
    // chain that comes back to a bricklet already met ends there.
    static QVector<Store::BrickletDescriptor*> collectBricklets(Store::BrickletDescriptor* descriptor);

private:
    BrickletDataProcessor* processor = nullptr;
};

}  // namespace Main

#endif

#ifndef TESTS_SUPPORT_SERIESBRICKLET_H
#define TESTS_SUPPORT_SERIESBRICKLET_H

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"

// A bricklet of a series, linked to its predecessor both ways as the store links them.
class SeriesBricklet : public Store::BrickletDescriptor {
public:
    explicit SeriesBricklet(SeriesBricklet* predecessor = nullptr)
    {
        setPredecessor(predecessor);
        if (predecessor != nullptr) {
            predecessor->setSuccessor(this);
        }
    }
};

#endif

#ifndef STORE_KESTRELLE_BRICKLETREADERACCESSOR_H
#define STORE_KESTRELLE_BRICKLETREADERACCESSOR_H

namespace Store {

class DSPFBrickletReader;

// Where bricklet descriptors find the process's bricklet data reader. Its owner (the load manager)
// sets it when it makes the reader and clears it before deleting it; tests set their own.
class BrickletReaderAccessor {
public:
    static DSPFBrickletReader* getBrickletReader();
    static void setBrickletReader(DSPFBrickletReader* reader);
};

}  // namespace Store

#endif

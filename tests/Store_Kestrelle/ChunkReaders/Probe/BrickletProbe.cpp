// Reads the first chunk of each result file given as an argument as a bricklet and prints one line
// per file: "<run> <cycle> <display string>", or "!" when the read fails.
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"

#include <cstdio>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        Store::DSPFResultInFile file(Base::String(argv[i], false));
        Store::DSPFInChunkBricklet bricklet;
        if (!file.open() || !bricklet.readChunk(file, Store::DSPFBaseChunkReader::Body)) {
            std::printf("!\n");
            continue;
        }
        std::printf("%d %d %s\n", bricklet.getRunCount(), bricklet.getCycleCount(),
                    bricklet.getDisplayString().getString(false).c_str());
    }
    return 0;
}

#ifndef STORE_KESTRELLE_CHAINREADERLISTENER_H
#define STORE_KESTRELLE_CHAINREADERLISTENER_H

#include "Base/Core/String.h"

namespace Store {

// The start or the end of one chain reader's run.
class ChainReaderStateEvent {
public:
    enum enChainReaderState : int { crs_Started = 0, crs_Finished = 1 };

    ChainReaderStateEvent(const Base::String& directory, const Base::String& firstFileName, int state)
        : m_directory(directory), m_firstFileName(firstFileName), m_state(state)
    {
    }

    Base::String getDirectory() const { return m_directory; }
    Base::String getFirstFileName() const { return m_firstFileName; }
    int getState() const { return m_state; }

private:
    Base::String m_directory;
    Base::String m_firstFileName;
    int m_state;
};

// Receives the state events of chain readers, on the reader's thread.
class ChainReaderListener {
public:
    virtual ~ChainReaderListener() = default;

    virtual void chainReaderStateChanged(const ChainReaderStateEvent& event) = 0;
};

}  // namespace Store

#endif

/*
 * Builds the events that report changes of result sets: each constructor stores the hint and fills
 * in file spec, result set and bricklet as far as its arguments allow. The file spec is held as
 * text or as a share of a chunk's, and getFileSpec uses the text only while the share is empty.
 */
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"

#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

namespace Store {

ExpResultsEvent::ExpResultsEvent(enHint hint) : m_hint(hint)
{
}

ExpResultsEvent::ExpResultsEvent(enHint hint, const ExpResult* expResult) : m_hint(hint), m_expResult(expResult)
{
    if (expResult) {
        m_fileSpec = expResult->getFileSpec();
        // For a set without an owner lock() gives null, where shared_from_this would throw.
        m_sharedExpResult = expResult->weak_from_this().lock();
    }
}

ExpResultsEvent::ExpResultsEvent(enHint hint, const Base::String& fileSpec) : m_hint(hint), m_fileSpec(fileSpec)
{
}

ExpResultsEvent::ExpResultsEvent(enHint hint, const BrickletDescriptor* bricklet) : m_hint(hint), m_bricklet(bricklet)
{
    if (bricklet) {
        if (const DSPFInChunkBricklet* chunk = bricklet->getChunkBricklet()) {
            m_sharedFileSpec = chunk->getSharedFileSpec();
        } else {
            // Without a chunk there is no file spec to share, so the text is stored.
            m_fileSpec = bricklet->getFileSpec();
        }
        m_expResult = bricklet->getExpResult();
    }
}

ExpResultsEvent::ExpResultsEvent(enHint hint, const Base::String& fileSpec, const ExpResult* expResult)
    : m_hint(hint), m_fileSpec(fileSpec), m_expResult(expResult)
{
}

ExpResultsEvent::ExpResultsEvent(enHint hint, SharedFileSpec fileSpec, const ExpResult* expResult)
    : m_hint(hint), m_sharedFileSpec(std::move(fileSpec)), m_expResult(expResult)
{
}

}  // namespace Store

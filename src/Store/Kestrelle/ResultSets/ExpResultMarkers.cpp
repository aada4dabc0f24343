// Marker chunks in a result set: each kind to its handler, which records the marker for bricklets
// still to come, applies it to bricklets already bound, or changes the parameter snapshots.
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Base/Logging/LogManager.h"
#include "Store/Chunkfile/Model/ChunkMarker.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"
#include "Store/Kestrelle/ChunkReaders/DSPFInChunkMarker.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Descriptor/BrickletIndex.h"
#include "Store/Kestrelle/Snapshots/ExpParameterSnapshot.h"
#include "Store/Markup/Core/PackageName.h"

#include <algorithm>
#include <exception>

namespace Store {

namespace {

// The marker's text behind the prefix of its kind.
Base::String getTextAfterPrefix(const DSPFInChunkMarker* marker)
{
    const Base::String text = marker->getMarkerData();
    const wchar_t* prefix = DSPFInChunkMarker::getPrefix(marker->getKind());
    // Works by length alone: with a prefix of 5 characters and a text of 12, the last 7 come back,
    // and a text of 5 or fewer gives an empty string. A kind without a prefix counts as length 0
    // and gives the whole text.
    const size_t length = prefix ? Base::String(prefix).size() : 0;
    return text.size() >= length ? text.substr(length) : Base::String();
}

}  // namespace

// Takes ownership of the chunk. A marker that already is a DSPFInChunkMarker is handed on as it
// is; any other is converted into a new one, so that the overload below has one type to deal with.
void ExpResult::addMarker(ChunkMarker* chunk)
{
    if (!chunk) {
        return;
    }
    if (auto* marker = dynamic_cast<DSPFInChunkMarker*>(chunk)) {
        addMarker(marker);
        return;
    }
    // Frees the source even if the conversion throws. The branch above must not do this, because
    // the other overload owns the marker from the call on.
    std::unique_ptr<ChunkMarker> source(chunk);
    auto* marker = new DSPFInChunkMarker(*source);
    source.reset();
    addMarker(marker);
}

// Owns the marker to the end: it goes into m_chunks once its handler has returned normally, or is
// freed on return. Handlers get a bare pointer and may store it, so after a handler has thrown,
// forgetMarker must run before the marker is freed.
void ExpResult::addMarker(DSPFInChunkMarker* marker)
{
    // Declared before the hold, so on an early return the hold ends first and the marker is freed
    // after it.
    std::unique_ptr<DSPFInChunkMarker> owned(marker);
    if (!marker) {
        return;
    }
    Hold hold(*this);
    using MarkerHandler = void (ExpResult::*)(DSPFInChunkMarker*);
    // The tests below run in order and the first that answers true picks the handler. Calling
    // through one pointer lets a single try block serve all the handlers.
    MarkerHandler handler = nullptr;
    if (marker->isGalleryMarker()) {
        handler = &ExpResult::addGalleryMarker;
    } else if (marker->isSTSMarker()) {
        handler = &ExpResult::addSTSMarker;
    } else if (marker->isProfileLocationsMarker()) {
        handler = &ExpResult::addProfileLocationsMarker;
    } else if (marker->isCreationCommentMarker()) {
        handler = &ExpResult::addCreationCommentMarker;
    } else if (marker->isImageCommentMarker()) {
        handler = &ExpResult::addImageCommentMarker;
    } else if (marker->isDataSetNameMarker()) {
        handler = &ExpResult::addDataSetNameMarker;
    } else if (marker->isSampleNameMarker()) {
        handler = &ExpResult::addSampleNameMarker;
    } else if (marker->isPallidorNodeMarker()) {
        handler = &ExpResult::addPallidorNodeMarker;
    } else if (marker->isMultiPointSupplementaryDataMarker()) {
        handler = &ExpResult::addMultiPointSupplementaryDataMarker;
    } else if (marker->isEspBrickletsPerPointMarker()) {
        handler = &ExpResult::addEspBrickletsPerPointMarker;
    } else if (marker->isInstrumentInformationMarker()) {
        handler = &ExpResult::addInstrumentInformationMarker;
    } else if (marker->isESpRegionIndexMarker()) {
        handler = &ExpResult::addESpRegionIndexMarker;
    } else if (marker->isForeignParameterMarker()) {
        handler = &ExpResult::addForeignParameterMarker;
    } else if (marker->isParameterArrayMarker()) {
        handler = &ExpResult::addParameterArrayMarker;
    } else if (marker->isAxisMetaInformationMarker()) {
        handler = &ExpResult::addAxisMetaInformationMarker;
    } else if (marker->isDeprecatedAxisMetaInformationMarker()) {
        // No handler has seen this marker, so there is no stored pointer to clear. It is freed on
        // return, after its text has been logged.
        dropMalformedMarker(marker, L"Deprecated Axis Meta Information found");
        return;
    } else {
        // An unknown kind does not count as malformed: it is traced and freed on return, and
        // dropMalformedMarker is not used.
        logMessage(Base::Trace, Base::Info,
                   getLogPrefix() + L"Remove unhandled marker >" + marker->getMarkerData() + L"<");
        return;
    }
    // One malformed marker does not end the chain: it is reported and dropped.
    try {
        (this->*handler)(marker);
    } catch (const Base::Exception& exception) {
        // The handler may have stored the pointer before it threw. It has to be cleared while the
        // marker still exists, since owned frees it on return.
        forgetMarker(marker);
        dropMalformedMarker(marker, exception.getMessage());
        return;
    } catch (const std::exception& exception) {
        forgetMarker(marker);
        dropMalformedMarker(marker, Base::String(exception.what(), true));
        return;
    }
    // Last step on purpose: a marker whose handler threw never gets into m_chunks. From here on
    // the pointers that handlers stored refer to a marker held there.
    m_chunks.emplace_back(owned.release());
}

// Only reports: the message goes to the log with the marker's text and alone into the status. The
// marker is not freed here, so the caller must still hold it when it calls.
void ExpResult::dropMalformedMarker(const DSPFInChunkMarker* marker, const Base::String& message)
{
    logMessage(Base::Errlog, Base::Warning,
               getLogPrefix() + message + L" - marker >" + marker->getMarkerData() + L"< dropped");
    setStatus(message);
}

// Clears the places in this result set where a handler may have put the marker, comparing
// addresses and not texts. Other markers stay where they are, and a marker that this one had
// replaced is not brought back. A new handler that stores its marker in a member needs that member
// added here.
void ExpResult::forgetMarker(const DSPFInChunkMarker* marker)
{
    DSPFInChunkMarker** current[] = {&m_markerSTS,
                                     &m_markerProfileLocations,
                                     &m_markerCreationComment,
                                     &m_markerDataSetName,
                                     &m_markerSampleName,
                                     &m_markerPallidorNode,
                                     &m_markerMultiPointSupplementaryData,
                                     &m_markerEspBrickletsPerPoint,
                                     &m_markerParameterArrayBegin,
                                     &m_markerESpRegionIndex};
    for (DSPFInChunkMarker** pointer : current) {
        if (*pointer == marker) {
            *pointer = nullptr;
        }
    }
    m_pendingImageComments.erase(
        std::remove_if(m_pendingImageComments.begin(), m_pendingImageComments.end(),
                       [marker](const PendingImageComment& pending) { return pending.marker == marker; }),
        m_pendingImageComments.end());
    for (auto entry = m_instrumentInformation.begin(); entry != m_instrumentInformation.end();) {
        // erase returns the entry after the erased one, so the loop never steps on from an
        // iterator that is no longer valid.
        entry = entry->second == marker ? m_instrumentInformation.erase(entry) : std::next(entry);
    }
}

// Returns the first match in the order in which the index lists the bricklets of this identity, so
// the result is the oldest only as long as the index keeps that order. A null channelName accepts
// the first bricklet of any channel; null comes back when nothing matches.
BrickletDescriptor* ExpResult::findOldestBricklet(const DataIdInfo& id, const Base::String* channelName) const
{
    for (BrickletDescriptor* bricklet : m_index->getByIdentity(Identity(id.dataId, id.sequenceNumber))) {
        if (!channelName || bricklet->getChunkBricklet()->getChannelName() == *channelName) {
            return bricklet;
        }
    }
    return nullptr;
}

// Keeps two containers in step: m_galleryEntries holds the latest action per key, and
// m_galleryKeys holds the keys per identity. With keys A and B for one identity its set is {A, B};
// erasing A leaves {B}, and erasing B removes the identity as well.
void ExpResult::storeGalleryEntry(const GalleryAction& action)
{
    const Base::String key = action.getKey();
    // The old entry goes first, because its key must leave the set of the identity it was filed
    // under. Merely overwriting it would leave that key behind if the new action had another
    // identity.
    eraseGalleryEntry(key);
    m_galleryEntries[key] = action;
    m_galleryKeys[Identity(action.id.dataId, action.id.sequenceNumber)].insert(key);
}

void ExpResult::eraseGalleryEntry(const Base::String& key)
{
    const auto entry = m_galleryEntries.find(key);
    if (entry == m_galleryEntries.end()) {
        return;
    }
    // Copied from the entry before it is erased, as the identity is needed to find the key set. An
    // unknown key has already returned above and changes nothing.
    const Identity identity(entry->second.id.dataId, entry->second.id.sequenceNumber);
    const auto keys = m_galleryKeys.find(identity);
    if (keys != m_galleryKeys.end()) {
        keys->second.erase(key);
        // An identity without keys is removed, so a hit in m_galleryKeys means at least one entry.
        if (keys->second.empty()) {
            m_galleryKeys.erase(keys);
        }
    }
    m_galleryEntries.erase(entry);
}

// Handles the actions in the order of the marker, so a removal that follows an addition of the
// same key wins. A text that does not parse changes nothing, yet addMarker still keeps the marker.
void ExpResult::addGalleryMarker(DSPFInChunkMarker* marker)
{
    std::vector<GalleryAction> actions;
    if (!marker->parseGalleryActions(&actions)) {
        return;
    }
    for (const GalleryAction& action : actions) {
        switch (action.action) {
        case GalleryAction::Addition:
        case GalleryAction::RatingChange:
            if (BrickletDescriptor* bricklet = findOldestBricklet(action.id, nullptr)) {
                bricklet->handleGalleryAction(action);
            }
            // Stored whether or not a bricklet was found, so that the entry is on hand for one
            // that is bound later.
            storeGalleryEntry(action);
            break;
        case GalleryAction::Removal:
            if (BrickletDescriptor* bricklet = findOldestBricklet(action.id, nullptr)) {
                bricklet->handleGalleryAction(action);
            }
            eraseGalleryEntry(action.getKey());
            break;
        case GalleryAction::GalleryErased:
            // The entries are the only list of the bricklets concerned, so they must be walked
            // before they are cleared. A bricklet with two entries is told twice.
            for (const auto& entry : m_galleryEntries) {
                if (BrickletDescriptor* bricklet = findOldestBricklet(entry.second.id, nullptr)) {
                    bricklet->handleGalleryAction(action);
                }
            }
            m_galleryEntries.clear();
            m_galleryKeys.clear();
            break;
        default: break;
        }
        // Reached for every action, including kinds that the switch does not handle, so
        // m_galleryActions keeps the full sequence.
        m_galleryActions.push_back(action);
    }
}

void ExpResult::addSTSMarker(DSPFInChunkMarker* marker)
{
    // Only the pointer is kept, and addMarker passes the object to m_chunks afterwards. A later
    // marker of the kind takes the place of this one here but does not remove it from m_chunks.
    // The other handlers that just set a member work the same way.
    m_markerSTS = marker;
}

void ExpResult::addProfileLocationsMarker(DSPFInChunkMarker* marker)
{
    // Kept as pending first; it stays so if there is no such bricklet or the newest already has a
    // marker.
    m_markerProfileLocations = marker;
    // Only the newest Atom Manipulation bricklet may get it, and only when it has none: older
    // ones never get a marker that newer ones went without.
    BrickletDescriptor* newest = m_index->getNewestOfType(BrickletDescriptor::enBrickletType(1));
    if (!newest || newest->getChunkMarkerProfileLocations()) {
        return;
    }
    newest->setChunkMarkerProfileLocations(marker);
    // The marker has found its bricklet, so it must not be given to a later one too.
    m_markerProfileLocations = nullptr;
    // Its location may have changed with the marker: later bricklets find it under the new one.
    Identity location;
    const bool hasLocation = findLocationReference(newest, location);
    // Null tells the index that the bricklet has no location reference, so the unset location is
    // not passed on.
    m_index->setLocationReference(newest, hasLocation ? &location : nullptr);
    reportProblem(Base::Errlog, Base::Warning,
                  Base::String(L"Data object >") + newest->getDisplayString() + L"<: " +
                      L"Atom manipulation sample locations backward assigned");
}

void ExpResult::addCreationCommentMarker(DSPFInChunkMarker* marker)
{
    m_markerCreationComment = marker;
}

// The comment goes to the bricklet with the same identity and exactly the same channel name.
// Without one it waits in m_pendingImageComments together with its parsed form, so the text need
// not be parsed again.
void ExpResult::addImageCommentMarker(DSPFInChunkMarker* marker)
{
    ImageComment comment;
    if (!marker->parseImageComment(&comment)) {
        return;
    }
    if (BrickletDescriptor* bricklet = findOldestBricklet(comment.dataIdInfo, &comment.channelName)) {
        bricklet->addChunkMarkerImageComment(marker);
    } else {
        m_pendingImageComments.push_back(PendingImageComment{marker, comment});
    }
}

void ExpResult::addDataSetNameMarker(DSPFInChunkMarker* marker)
{
    m_markerDataSetName = marker;
}

void ExpResult::addSampleNameMarker(DSPFInChunkMarker* marker)
{
    m_markerSampleName = marker;
}

void ExpResult::addPallidorNodeMarker(DSPFInChunkMarker* marker)
{
    m_markerPallidorNode = marker;
}

// Markers of this kind come in pairs with equal text: the first opens a block, the second closes
// it. Texts A, A open and close; a third A opens again. With A, B the second is reported as an
// error and opens a block of its own.
void ExpResult::addMultiPointSupplementaryDataMarker(DSPFInChunkMarker* marker)
{
    if (!m_markerMultiPointSupplementaryData) {
        m_markerMultiPointSupplementaryData = marker;
        return;
    }
    if (marker->getMarkerData() == m_markerMultiPointSupplementaryData->getMarkerData()) {
        // Closing also drops the bricklets-per-point marker and the count, so neither carries over
        // into the next block.
        m_markerMultiPointSupplementaryData = nullptr;
        m_markerEspBrickletsPerPoint = nullptr;
        m_multipointBrickletCount = 0;
        return;
    }
    reportWhole(Base::Errlog, Base::Error, L"Error in MultiPoint supplementary data");
    m_markerMultiPointSupplementaryData = marker;
    m_markerEspBrickletsPerPoint = nullptr;
    m_multipointBrickletCount = 0;
}

void ExpResult::addEspBrickletsPerPointMarker(DSPFInChunkMarker* marker)
{
    // The marker belongs to an open multipoint block. Outside one it is reported and not stored
    // here, though addMarker keeps it in m_chunks.
    if (m_markerMultiPointSupplementaryData) {
        m_markerEspBrickletsPerPoint = marker;
    } else {
        reportWhole(Base::Errlog, Base::Error, L"Error in MultiPoint supplementary data - can't assign bricklet count");
    }
}

void ExpResult::addInstrumentInformationMarker(DSPFInChunkMarker* marker)
{
    InstrumentInformation information;
    if (marker->parseInstrumentInformation(&information)) {
        // One marker per instrument name: a later one replaces the earlier.
        m_instrumentInformation[information.instrumentName] = marker;
    }
}

void ExpResult::addESpRegionIndexMarker(DSPFInChunkMarker* marker)
{
    m_markerESpRegionIndex = marker;
}

// Changes the current parameter snapshot at once, with the marker's own time stamp. Without a
// snapshot the action is not kept for later. An exception from making the value passes to
// addMarker, which drops the marker.
void ExpResult::addForeignParameterMarker(DSPFInChunkMarker* marker)
{
    ForeignParameterAction action;
    if (!marker->parseForeignParameterAction(&action) || !m_curParameterSnapshot) {
        return;
    }
    const int64_t timeStamp = marker->getHeaderInformation().getTimeStamp();
    switch (action.action) {
    case ForeignParameterAction::Addition:
        m_curParameterSnapshot->addForeignParameter(action.name, action.unit, action.typeName, action.valueText,
                                                    timeStamp);
        break;
    case ForeignParameterAction::ValueChange:
        m_curParameterSnapshot->updateForeignParameter(action.name, action.unit, action.typeName, action.valueText,
                                                       timeStamp);
        break;
    case ForeignParameterAction::Removal: m_curParameterSnapshot->removeForeignParameter(action.name, timeStamp); break;
    default: break;
    }
}

// A resize is announced by a begin marker and carried out by the marker that follows it with the
// same text behind the prefix. Nothing changes at the begin marker.
void ExpResult::addParameterArrayMarker(DSPFInChunkMarker* marker)
{
    ParameterArrayAction action;
    if (!marker->parseParameterArrayAction(&action)) {
        return;
    }
    if (marker->isParameterArrayResizeBeginMarker()) {
        // A second begin without an end is reported, then takes the place of the first.
        if (m_markerParameterArrayBegin) {
            reportWhole(Base::Errlog, Base::Error, L"Error in ParameterArray marker data");
        }
        m_markerParameterArrayBegin = marker;
        return;
    }
    const DSPFInChunkMarker* begin = m_markerParameterArrayBegin;
    // Cleared before the comparison, so an end that does not fit closes the pair too and the next
    // begin starts afresh.
    m_markerParameterArrayBegin = nullptr;
    // The null test must stay in front, as getTextAfterPrefix reads the marker. Each text loses
    // the prefix of its own kind, so only what follows is compared.
    if (!begin || getTextAfterPrefix(begin) != getTextAfterPrefix(marker)) {
        reportWhole(Base::Errlog, Base::Error, L"Error in ParameterArray marker data");
        return;
    }
    // Only shrinking matters: from 8 to 5 elements the snapshot is changed, from 5 to 8 it is left
    // alone.
    if (action.oldSize > action.newSize && m_curParameterSnapshot) {
        m_curParameterSnapshot->resizeParameterArray(action.instanceName, action.parameterName, action.number,
                                                     action.oldSize, action.newSize,
                                                     marker->getHeaderInformation().getTimeStamp());
    }
}

void ExpResult::addAxisMetaInformationMarker(DSPFInChunkMarker* marker)
{
    if (!m_axisParameterSnapshot) {
        m_axisParameterSnapshot = std::make_unique<AxisParameterSnapshot>();
    }
    // Emptied before the snapshot is touched, so it is empty even when the marker's text throws
    // below and the snapshot stays as it was.
    m_axisParametersByChannel.clear();
    m_axisParameterSnapshot->addAxisMetaInformation(marker);
}

}  // namespace Store

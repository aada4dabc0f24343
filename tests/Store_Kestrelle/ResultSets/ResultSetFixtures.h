#ifndef TESTS_STORE_KESTRELLE_RESULTSETS_RESULTSETFIXTURES_H
#define TESTS_STORE_KESTRELLE_RESULTSETS_RESULTSETFIXTURES_H

// What the result-set tests share: a listener that records what it hears, channel-data ids, a
// standard chain start and look-ups of the bricklets of a result set.

#include "Support/ResultSetScenario.h"
#include "Support/TemporaryFolder.h"

#include "Base/Threads/Mutex.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"
#include "Store/Kestrelle/ResultSets/ExpResultsEvent.h"
#include "Store/Kestrelle/ResultSets/ExpResultsListener.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ResultSetFixtures {

using namespace ResultSetScenario;

// A channel-data id as a writer makes it: the letter in the low 16 bits, a blank above it, the run
// count in the upper half. A bricklet inside a result file takes its run count from it.
inline int64_t dataId(char letter, int32_t run)
{
    return (static_cast<int64_t>(run) << 32) | (0x20 << 16) | static_cast<unsigned char>(letter);
}

// The id in hexadecimal and in decimal, as marker texts write it.
inline std::u16string hexId(int64_t id)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string text;
    for (uint64_t rest = static_cast<uint64_t>(id); rest != 0 || text.empty(); rest >>= 4) {
        text.insert(text.begin(), digits[rest & 0xF]);
    }
    return text;
}

inline std::u16string decimal(int64_t number)
{
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// The STS location of the bricklet of that identity.
inline std::u16string stsMarker(int64_t id, int32_t sequence)
{
    return u"ZELB$STS_LOCATION-10,20;1.5e-09,2.5e-09%%" + hexId(id) + u"-" + decimal(sequence) + u"-0-0%%";
}

inline std::u16string profileMarker(int64_t id, int32_t sequence)
{
    return u"ZELB$PROFILE_LOCATIONS-1,2;3,4;1e-09,2e-09;3e-09,4e-09%%" + hexId(id) + u"-" + decimal(sequence) +
        u"-0-0%%";
}

inline std::u16string multiPointMarker(int64_t id, int32_t sequence, const std::u16string& points = u"P(1;2)")
{
    return u"ZELB$MULTIPOINT_SUPPLEMENTARY_DATA-" + points + u"|I" + hexId(id) + u"-" + decimal(sequence) +
        u"-0-0|S(10;10)";
}

// A gallery action of "ADDITION", "REMOVAL" or "RATING_CHANGE" for the bricklet of that identity.
inline std::u16string galleryMarker(const std::u16string& action, int64_t id, int32_t sequence, int32_t rating = 0)
{
    return u"ZELB$GALLERY_" + action + u"-" + decimal(id) + u"-" + decimal(sequence) + u"-entry-0-0-" +
        decimal(rating) + u"%%";
}

// A comment on the bricklet of that channel and identity; id 0 for a comment without reference.
inline std::u16string imageCommentMarker(const std::u16string& channel, int64_t id, int32_t sequence,
                                         const std::u16string& text)
{
    if (id == 0) {
        return u"ZELB$IMAGE_COMMENT-" + channel + u".%" + text;
    }
    return u"ZELB$IMAGE_COMMENT-" + channel + u".-" + decimal(id) + u"-" + decimal(sequence) + u"-0-0%" + text;
}

inline Base::String wide(const std::string& text)
{
    return Base::String(text, false);
}

inline std::string narrow(const Base::String& text)
{
    return text.getString(false);
}

// Records every event it hears: the hint, and for a bricklet its display string, for
// ExpResultBrickletRemoved and ExpResultRemoved the file spec. An action may be attached to a hint.
class RecordingListener : public Store::ExpResultsListener {
public:
    struct Entry {
        int hint;
        std::string subject;

        bool operator==(const Entry& other) const { return hint == other.hint && subject == other.subject; }
    };

    void expResultsChanged(const Store::ExpResultsEvent& event) override
    {
        Entry entry{event.getHint(), std::string()};
        if (event.getBrickletDescriptor()) {
            entry.subject = narrow(event.getBrickletDescriptor()->getDisplayString());
        } else if (event.getHint() == Store::ExpResultsEvent::ExpResultBrickletRemoved ||
                   event.getHint() == Store::ExpResultsEvent::ExpResultRemoved) {
            entry.subject = narrow(event.getFileSpec());
        }
        {
            Base::MutexWrapper lock(m_mutex);
            m_entries.push_back(entry);
        }
        if (m_action) {
            m_action(event);
        }
    }

    void setAction(std::function<void(const Store::ExpResultsEvent&)> action) { m_action = std::move(action); }

    std::vector<int> getHints() const
    {
        Base::MutexWrapper lock(m_mutex);
        std::vector<int> hints;
        for (const Entry& entry : m_entries) {
            hints.push_back(entry.hint);
        }
        return hints;
    }
    std::vector<Entry> getEntries() const
    {
        Base::MutexWrapper lock(m_mutex);
        return m_entries;
    }
    void reset()
    {
        Base::MutexWrapper lock(m_mutex);
        m_entries.clear();
    }

private:
    mutable Base::Mutex m_mutex;
    std::vector<Entry> m_entries;
    std::function<void(const Store::ExpResultsEvent&)> m_action;
};

inline std::ostream& operator<<(std::ostream& stream, const RecordingListener::Entry& entry)
{
    return stream << "{" << entry.hint << ", \"" << entry.subject << "\"}";
}

// The descriptors of a result set in list order, through its enumeration.
inline std::vector<Store::BrickletDescriptor*> getBricklets(const Store::ExpResult& result,
                                                            const Store::FilterDescriptor* filter = nullptr)
{
    std::vector<Store::BrickletDescriptor*> bricklets;
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    for (bool found = result.findFirstBricklet(&context, filter, &bricklet); found;
         found = result.findNextBricklet(context, &bricklet)) {
        bricklets.push_back(bricklet);
    }
    result.findCloseBricklet(&context);
    return bricklets;
}

inline std::vector<std::string> getDisplayStrings(const Store::ExpResult& result)
{
    std::vector<std::string> names;
    for (const Store::BrickletDescriptor* bricklet : getBricklets(result)) {
        names.push_back(narrow(bricklet->getDisplayString()));
    }
    return names;
}

// The display strings, sorted.
inline std::vector<std::string> namesOf(const std::vector<const Store::BrickletDescriptor*>& bricklets)
{
    std::vector<std::string> names;
    for (const Store::BrickletDescriptor* bricklet : bricklets) {
        names.push_back(narrow(bricklet->getDisplayString()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

inline std::vector<std::string> getStatusTexts(const Store::ExpResult& result)
{
    std::vector<std::string> texts;
    for (const Base::String& text : result.getStatusMessages()) {
        texts.push_back(narrow(text));
    }
    return texts;
}

// Axes X and Y, channels Z (id 10) and I (id 11) on X, channel data of Z and I for runs 1 to 9 with
// the given number of dimensions.
inline Chain& addStandardCcs(Chain& chain, int32_t dimensions = 1)
{
    std::vector<ChannelData> data;
    for (int32_t run = 1; run <= 9; ++run) {
        data.push_back(ChannelData{dataId('Z', run), 10, u"Z", dimensions});
        data.push_back(ChannelData{dataId('I', run), 11, u"I", dimensions});
    }
    return chain.ccs({Axis{1, 0, u"X"}, Axis{2, 1, u"Y"}}, {Channel{10, 1, u"Z"}, Channel{11, 1, u"I"}}, data);
}

// Meta (creator version as given), experiment "Topo" and the standard CCS.
inline Chain& startChain(Chain& chain, const std::u16string& version = u"2.1.5", int32_t dimensions = 1)
{
    chain.meta(version).experiment(u"Topo");
    return addStandardCcs(chain, dimensions);
}

}  // namespace ResultSetFixtures

#endif

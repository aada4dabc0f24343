#include "Store/Kestrelle/ChunkReaders/DSPFInChunkBricklet.h"

#include "Base/Config/Configuration.h"
#include "Base/Files/FileSpec.h"
#include "Store/Chunkfile/Bodies/BrickletBodyLayout.h"
#include "Store/Chunkfile/File/DSPFResultInFile.h"
#include "Store/Kestrelle/ChunkReaders/LayoutBodyRead.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <mutex>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Store {

namespace {

// Read once, at the first bricklet that needs it.
bool replaceRunAndCycleCount()
{
    static const bool replace =
        Base::Configuration::getInstance().getBoolValue(L"Debug.Store.ReplaceRunAndCycleCount", true);
    return replace;
}

// The decimal number a text begins with (after blanks, with an optional sign); 0 when it begins
// with none or the number leaves the Int32 range.
template <class Char> int leadingDecimal(std::basic_string_view<Char> text)
{
    const auto at = [&text](size_t i) {
        return static_cast<wchar_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
    };
    size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(at(i)))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (at(i) == L'-' || at(i) == L'+')) {
        negative = at(i) == L'-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && at(i) >= L'0' && at(i) <= L'9'; ++i) {
        value = value * 10 + (at(i) - L'0');
        if (value > INT64_C(0x80000000)) {
            return 0;
        }
    }
    value = negative ? -value : value;
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : 0;
}

// Run and cycle from the text after a file name's last "--": its pieces between "_" and the first
// ".", each read for its leading number (0 for a piece that is not there). In place: a data file of
// its own per bricklet asks for every bricklet.
template <class Char> std::pair<int, int> readRunAndCycle(std::basic_string_view<Char> numbers)
{
    bool dotSeen = false;
    const auto nextSeparator = [&numbers, &dotSeen](size_t from) {
        for (size_t i = from; i < numbers.size(); ++i) {
            if (numbers[i] == Char('.') && !dotSeen) {
                dotSeen = true;
                return i;
            }
            if (numbers[i] == Char('_')) {
                return i;
            }
        }
        return std::basic_string_view<Char>::npos;
    };
    const size_t first = nextSeparator(0);
    const int run = leadingDecimal(numbers.substr(0, first));
    if (first == std::basic_string_view<Char>::npos) {
        return {run, 0};
    }
    // Without a second separator the count reaches past the end, which substr cuts to it.
    const size_t second = nextSeparator(first + 1);
    return {run, leadingDecimal(numbers.substr(first + 1, second - first - 1))};
}

// ChunkBrickletDataTypeCode::getKind without its lock and texts: each kind's name is the four
// letters of its value, None's the empty text.
ChunkBrickletDataTypeCode::Kind findItemKind(const Base::String& code)
{
    if (code.size() != 4) {
        return ChunkBrickletDataTypeCode::None;
    }
    uint32_t value = 0;
    for (const wchar_t letter : code) {
        if (letter < 0x21 || letter > 0x7E) {
            return ChunkBrickletDataTypeCode::None;
        }
        value = value << 8 | static_cast<uint32_t>(letter);
    }
    switch (value) {
    case ChunkBrickletDataTypeCode::UI16:
    case ChunkBrickletDataTypeCode::SI16:
    case ChunkBrickletDataTypeCode::SI20:
    case ChunkBrickletDataTypeCode::SI32: return static_cast<ChunkBrickletDataTypeCode::Kind>(value);
    default: return ChunkBrickletDataTypeCode::None;
    }
}

// The channel group of a bricklet: the file's channel part (the extension without "_zelb") when it
// begins with the channel name's part before its first '.', else that part. `take` gets a view of
// it, of the extension's characters or the channel name's.
template <class Char, class Take>
decltype(auto) findChannelGroup(std::basic_string_view<Char> extension, std::wstring_view channelPart, Take&& take)
{
    const Char postfix[] = {'_', 'z', 'e', 'l', 'b'};
    const size_t found = extension.rfind(std::basic_string_view<Char>(postfix, 5));
    const std::basic_string_view<Char> fileChannel =
        found == std::basic_string_view<Char>::npos ? extension : extension.substr(0, found);
    const bool startsWithChannel = fileChannel.size() >= channelPart.size() &&
        std::equal(channelPart.begin(), channelPart.end(), fileChannel.begin(), [](wchar_t wide, Char character) {
                                       return static_cast<uint32_t>(wide) ==
                                           static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(character));
                                   });
    return startsWithChannel ? take(fileChannel) : take(channelPart);
}

// Lends a body the item code's text of the bodies read before on this thread: the text read is
// filled into its buffer, so that a short code makes no text of its own. Taken back when the read
// is over, also on an exception; the buffer of a long code goes with its body instead of staying
// with the thread.
class ItemCodeLoan {
public:
    explicit ItemCodeLoan(Base::String& code) : m_code(code)
    {
        m_code = std::move(getSpare());
        m_code.clear();
    }
    ~ItemCodeLoan()
    {
        if (m_code.capacity() <= keptCapacity) {
            getSpare() = std::move(m_code);
        }
    }
    ItemCodeLoan(const ItemCodeLoan&) = delete;
    ItemCodeLoan& operator=(const ItemCodeLoan&) = delete;

private:
    static constexpr size_t keptCapacity = 64;

    static Base::String& getSpare()
    {
        thread_local Base::String spare;
        return spare;
    }

    Base::String& m_code;
};

}  // namespace

DSPFInChunkBricklet::DSPFInChunkBricklet() : ChunkBricklet(ChunkCreationCause::cause_Mandatory)
{
}

DSPFInChunkBricklet::DSPFInChunkBricklet(const ChunkBricklet& source, const Base::String& fileSpec,
                                         int64_t readPosition)
    : ChunkBricklet(ChunkCreationCause::cause_Mandatory), m_fileSpec(SharedFileSpec::shareOnThisThread(fileSpec)),
      m_readPosition(readPosition), m_channelName(source.getChannelName()), m_channelDataID(source.getChannelDataID()),
      m_startIndex(source.getStartIndex()), m_sequenceNumber(source.getBrickletSeqNumber()),
      m_maxNumberOfData(source.getMaxNumberOfData()), m_numberOfData(source.getNumberOfData()),
      m_itemKind(source.getDataTypeCode()), m_itemSize(source.getSizeOfDataItem()),
      m_cycleCount(source.getCycleCount()), m_runCount(source.getRunCount())
{
    const std::map<int, int> domains = source.getDomains();
    m_domains.assign(domains.begin(), domains.end());
    const ChunkHeaderInformation& header = source.getHeaderInformation();
    setHeaderInformation(header.getTimeStamp(), ChunkCreationCause::getKind(header.getReason()));
    int count = 0;
    const int32_t* data = source.getData(int32_t(), count);
    if (data != nullptr && count == m_numberOfData && count >= 0) {
        m_data.assign(data, data + count);
        m_hasData = true;
    }
}

DSPFInChunkBricklet::~DSPFInChunkBricklet() = default;

void DSPFInChunkBricklet::setChannelName(Base::String name)
{
    setChannelNameText(name);
}

void DSPFInChunkBricklet::setChannelNameText(const Base::String& name)
{
    m_channelName.assign(name);
    m_hasChannelGroup = true;
}

void DSPFInChunkBricklet::shareChannelName(const SharedText& name)
{
    m_channelName.share(name);
    m_hasChannelGroup = true;
}

template <class Take> decltype(auto) DSPFInChunkBricklet::visitChannelGroup(Take&& take) const
{
    // Compared in place: no text is made on the way.
    const std::wstring_view channelPart =
        std::wstring_view(getChannelNameText()).substr(0, std::wstring_view(getChannelNameText()).find(L'.'));
    return m_fileSpec.visit([&](std::wstring_view folder, auto name) {
        const size_t lastDot = name.rfind('.');
        if (lastDot != decltype(name)::npos) {
            return findChannelGroup(name.substr(lastDot + 1), channelPart, take);
        }
        // No extension in the name: the extension is what follows the folder's last dot, if any.
        const Base::String fileSpec = m_fileSpec.getText();
        const size_t folderDot = folder.rfind(L'.');
        const size_t extensionStart = folderDot == std::wstring_view::npos ? 0 : folderDot + 1;
        return findChannelGroup(std::wstring_view(fileSpec).substr(extensionStart), channelPart, take);
    });
}

Base::String DSPFInChunkBricklet::getChannelGroupName() const
{
    if (!m_hasChannelGroup) {
        return Base::String();
    }
    return visitChannelGroup([](auto group) { return Base::String(group.begin(), group.end()); });
}

void DSPFInChunkBricklet::appendChannelGroupName(Base::String& text, size_t more) const
{
    if (!m_hasChannelGroup) {
        text.reserve(text.size() + more);
        return;
    }
    visitChannelGroup([&text, more](auto group) {
        text.reserve(text.size() + group.size() + more);
        SharedFileSpec::appendCharacters(text, group);
    });
}

void DSPFInChunkBricklet::assignChannelGroupName(SharedText& group) const
{
    if (!m_hasChannelGroup) {
        group.assign(std::wstring_view());
        return;
    }
    visitChannelGroup([&group](auto view) {
        if constexpr (std::is_same_v<decltype(view), std::wstring_view>) {
            group.assign(view);
        } else {
            // A group of a name in bytes: widened on the stack while it is short, as it is.
            wchar_t characters[64];
            if (view.size() <= sizeof characters / sizeof characters[0]) {
                std::transform(view.begin(), view.end(), characters, [](char character) {
                    return static_cast<wchar_t>(static_cast<unsigned char>(character));
                });
                group.assign(std::wstring_view(characters, view.size()));
            } else {
                group.assign(Base::String(view.begin(), view.end()));
            }
        }
    });
}

const Base::String& DSPFInChunkBricklet::getChannelNameText() const
{
    static const Base::String* const none = new Base::String;
    return m_channelName.get() != nullptr ? *m_channelName.get() : *none;
}

std::mutex& DSPFInChunkBricklet::getDataMutex() const
{
    // Never destroyed: a chunk held by an object of static duration may outlive any other static.
    static std::mutex* const locks = new std::mutex[64];
    return locks[(reinterpret_cast<uintptr_t>(this) >> 6) % 64];
}

ChunkBrickletDataTypeCode::Kind DSPFInChunkBricklet::getDataTypeCode() const
{
    return m_itemKind;
}

std::map<int, int> DSPFInChunkBricklet::getDomains() const
{
    return std::map<int, int>(m_domains.begin(), m_domains.end());
}

int DSPFInChunkBricklet::getDataSize() const
{
    const int64_t size = static_cast<int64_t>(m_numberOfData) * m_itemSize;
    return size >= INT_MIN && size <= INT_MAX ? static_cast<int>(size) : -1;
}

bool DSPFInChunkBricklet::isPossible(const int32_t&) const
{
    return true;
}

const int32_t* DSPFInChunkBricklet::getData(const int32_t&, int& count) const
{
    std::lock_guard<std::mutex> lock(getDataMutex());
    if (!m_hasData) {
        count = 0;
        return nullptr;
    }
    count = m_numberOfData;
    return m_data.data();
}

Base::String DSPFInChunkBricklet::getFileName() const
{
    return Base::FileSpec(m_fileSpec.getText()).getFileNameWithoutPath();
}

bool DSPFInChunkBricklet::hasData() const
{
    std::lock_guard<std::mutex> lock(getDataMutex());
    return m_hasData;
}

void DSPFInChunkBricklet::freeData()
{
    std::vector<int32_t> released;
    {
        std::lock_guard<std::mutex> lock(getDataMutex());
        released.swap(m_data);
        m_hasData = false;
    }
}

bool DSPFInChunkBricklet::adoptData(DSPFInChunkBricklet& source)
{
    if (&source == this) {
        return false;
    }
    std::vector<int32_t> data;
    {
        std::lock_guard<std::mutex> sourceLock(source.getDataMutex());
        if (!source.m_hasData || source.m_data.size() != static_cast<size_t>(std::max(m_numberOfData, 0))) {
            return false;
        }
        data.swap(source.m_data);
        source.m_hasData = false;
    }
    std::lock_guard<std::mutex> lock(getDataMutex());
    if (m_hasData) {
        return false;
    }
    m_data.swap(data);
    m_hasData = true;
    return true;
}

Base::String DSPFInChunkBricklet::getDisplayString() const
{
    Base::String text;
    appendDisplayString(text);
    return text;
}

void DSPFInChunkBricklet::appendDisplayString(Base::String& text, int64_t channelDataID)
{
    const uint64_t id = static_cast<uint64_t>(channelDataID);
    const wchar_t first = static_cast<wchar_t>(id & 0xFFFF);
    const wchar_t second = static_cast<wchar_t>((id >> 16) & 0xFFFF);
    const int32_t number = static_cast<int32_t>(static_cast<uint32_t>(id >> 32));
    text += first;
    if (second != L' ') {
        text += second;
    }
    text += L'_';
    appendNumber(text, number);
}

void DSPFInChunkBricklet::appendNumber(Base::String& text, int64_t value)
{
    char digits[24];
    char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    SharedFileSpec::appendCharacters(text, std::string_view(digits, static_cast<size_t>(end - digits)));
}

// With the data lock held.
void DSPFInChunkBricklet::updateRange() const
{
    if (!m_hasData || m_data.empty() || m_minimum != INT_MIN || m_maximum != INT_MAX) {
        return;
    }
    const auto range = std::minmax_element(m_data.begin(), m_data.end());
    m_minimum = *range.first;
    m_maximum = *range.second;
}

int DSPFInChunkBricklet::getMinimumValue() const
{
    std::lock_guard<std::mutex> lock(getDataMutex());
    updateRange();
    return m_minimum;
}

int DSPFInChunkBricklet::getMaximumValue() const
{
    std::lock_guard<std::mutex> lock(getDataMutex());
    updateRange();
    return m_maximum;
}

bool DSPFInChunkBricklet::getMinimumValue(int& minimum) const
{
    int maximum = 0;
    return getValueRange(minimum, maximum);
}

bool DSPFInChunkBricklet::getMaximumValue(int& maximum) const
{
    int minimum = 0;
    return getValueRange(minimum, maximum);
}

bool DSPFInChunkBricklet::getValueRange(int& minimum, int& maximum) const
{
    std::lock_guard<std::mutex> lock(getDataMutex());
    updateRange();
    minimum = m_minimum;
    maximum = m_maximum;
    return !(m_minimum == INT_MIN && m_maximum == INT_MAX);
}

bool DSPFInChunkBricklet::readHeader(DSPFResultInFile& file, ChunkKinds::KindOfChunk& kind, int& length, int& timeStamp,
                                     ChunkCreationCause::Kind& cause)
{
    // A chunk read again (for its data) keeps its share: another thread may read it meanwhile.
    const Base::String& name = file.getName();
    if (!m_fileSpec.equals(name)) {
        m_fileSpec = SharedFileSpec::shareOnThisThread(name, file.getNameSerial());
    }
    m_readPosition = file.whereAmI();
    return DSPFBaseChunkReader::readHeader(file, kind, length, timeStamp, cause);
}

bool DSPFInChunkBricklet::readBody(DSPFResultInFile& file, ChunkKinds::KindOfChunk, int length, enDetailLevel level)
{
    // The body record starts from the fields as they are (a String read with count 0 keeps its
    // text), and the fields read so far keep their values, also when a later one fails.
    BrickletBody body;
    const ItemCodeLoan loan(body.itemCode);
    body.channelDataID = m_channelDataID;
    body.sequenceNumber = m_sequenceNumber;
    body.startIndex = m_startIndex;
    body.maxNumberOfData = m_maxNumberOfData;
    body.numberOfData = m_numberOfData;
    // The code's text is its kind's four letters (empty for None); a text that named no kind
    // stands in as one that names none either.
    if (m_itemKind != ChunkBrickletDataTypeCode::None) {
        const auto code = static_cast<uint32_t>(m_itemKind);
        const wchar_t letters[] = {static_cast<wchar_t>(code >> 24), static_cast<wchar_t>((code >> 16) & 0xFF),
                                   static_cast<wchar_t>((code >> 8) & 0xFF), static_cast<wchar_t>(code & 0xFF)};
        body.itemCode.assign(letters, 4);
    } else if (m_itemCodeUnknown) {
        body.itemCode = L"?";
    }
    body.itemSize = m_itemSize;
    bool read = false;
    try {
        read = readLayoutBody<BrickletBodyLayout>(file, length, level, body);
    } catch (...) {
        takeDescription(body);
        throw;
    }
    takeDescription(body);
    if (!read) {
        return false;
    }
    if (level >= BodyAndData && body.hasData) {
        std::lock_guard<std::mutex> lock(getDataMutex());
        m_data.swap(body.data);
        m_hasData = true;
    }
    setRunAndCycleCount();
    return true;
}

void DSPFInChunkBricklet::takeDescription(BrickletBody& body)
{
    m_channelDataID = body.channelDataID;
    m_sequenceNumber = body.sequenceNumber;
    m_startIndex = body.startIndex;
    m_maxNumberOfData = body.maxNumberOfData;
    m_numberOfData = body.numberOfData;
    m_itemKind = findItemKind(body.itemCode);
    m_itemCodeUnknown = m_itemKind == ChunkBrickletDataTypeCode::None && !body.itemCode.empty();
    m_itemSize = body.itemSize;
    m_domains.assign(body.domains.begin(), body.domains.end());
}

void DSPFInChunkBricklet::setRunAndCycleCount()
{
    // What the file's name says, found once for the bricklets read one after another from one file
    // on this thread (the share of the name identifies the file).
    thread_local struct {
        SharedFileSpec fileSpec;
        bool numbered = false;
        int run = 0;
        int cycle = 0;
    } last;
    if (last.fileSpec.isEmpty() || !last.fileSpec.isSameShare(m_fileSpec)) {
        // Only the file's own name counts: a folder such as "a--1" says nothing about the bricklet.
        // Searched by hand, from the end, within the name only.
        last.numbered = m_fileSpec.visit([this](std::wstring_view, auto name) {
            for (size_t end = name.size(); end >= 2; --end) {
                if (name[end - 2] == '-' && name[end - 1] == '-') {
                    std::tie(m_runCount, m_cycleCount) = readRunAndCycle(name.substr(end));
                    return true;
                }
            }
            return false;
        });
        last.run = m_runCount;
        last.cycle = m_cycleCount;
        last.fileSpec = m_fileSpec;
    } else if (last.numbered) {
        m_runCount = last.run;
        m_cycleCount = last.cycle;
    }
    if (!last.numbered && replaceRunAndCycleCount()) {
        m_runCount = static_cast<int32_t>(static_cast<uint64_t>(m_channelDataID) >> 32);
        m_cycleCount = m_sequenceNumber;
    }
}

}  // namespace Store

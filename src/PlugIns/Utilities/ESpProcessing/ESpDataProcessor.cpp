/*
 * Raw detector counts become corrected values here, and corrected values become peak, background
 * and contrast results. Parameters come first: the element maps are filled from the session,
 * look-ups search the axes before those maps, and the per-channel readers put what they find into
 * _channelCorrections. Counts then pass dead time, event size and normalisation in that order,
 * because each step works on the output of the one before; spectra go on to dispersion correction
 * and merging. Results are computed per peak/background set from the records getEnergyTypeData
 * supplies and are left in _result. The data capacity noted while reading and loading bounds
 * buffers whose sizes come from the file.
 */
#include "PlugIns/Utilities/ESpProcessing/ESpDataProcessor.h"

#include "Base/Core/Exception.h"
#include "Base/ESpectroscopy/CurveMerger.h"
#include "Base/ESpectroscopy/DispersionCorrector.h"
#include "Base/ESpectroscopy/Regression.h"
#include "Base/ESpectroscopy/StitchDataMerger.h"
#include "Base/Numeric/Math.h"
#include "Base/Smoothing/SpectralNumerics.h"
#include "Base/Values/Boolean.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Main/Imaging/Channels/ChannelOrder.h"
#include "PlugIns/Utilities/Bricklets/InternalError.h"
#include "PlugIns/Utilities/Transmission/TransmissionValues.h"

#include <sys/mman.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace PlugIn {

namespace {

const wchar_t* const invalidChannelCountText = L"Invalid channel count value.";

// Reports the detailed text first, then throws with the shorter one. Line and file are passed in
// because __LINE__ in this body would name the helper instead of the caller. Being noreturn, it
// lets functions with a return type end in this call.
[[noreturn]] void throwReportedBaseError(const Base::String& traceText, const Base::String& logText, int line,
                                         const char* file)
{
    reportInternalError(traceText, logText, line, file);
    throw Base::Exception(logText);
}

// An index outside the list, negative ones included, counts as a flag that is not set. Callers can
// therefore ask about a set for which no flag was read.
bool isFlagSet(const std::vector<bool>& flags, int index)
{
    return index >= 0 && static_cast<size_t>(index) < flags.size() && flags[static_cast<size_t>(index)];
}

// Builds the names of numbered parameters: L"Dispersion_Factor." with 3 gives
// "Dispersion_Factor.3".
Base::String numbered(const wchar_t* base, int n)
{
    return Base::String(base) + Base::Integer(n).toString();
}

double toNumber(const Base::String& text)
{
    return Base::Double(text).toDouble();
}

// The rounded non-paralysable dead-time correction with q = dwell time / dead time; values at or
// above q (and values that are not numbers) stay as they are.
void correctDeadTimeRange(double q, std::vector<double>::iterator first, std::vector<double>::iterator last)
{
    // With q = 1000 a value of 100 becomes 100 * 1000 / 900 = 111.1, rounded to 111. The
    // comparison with q also keeps the divisor positive: at v = q it would be zero, and above q
    // the result would turn negative.
    for (; first != last; ++first) {
        const double v = *first;
        if (v < q) {
            *first = std::floor(v * q / (q - v) + 0.5);
        }
    }
}

// Base::isAlmostEqual(x, 0, 4) without the call: at most 4 representable doubles from zero.
inline bool isAlmostZero(double x)
{
    return std::fabs(x) <= 4.0 * std::numeric_limits<double>::denorm_min();
}

// q of a dead time and a dwell time, or 0 when no correction applies (also for non-finite times).
double deadTimeRatio(double counterDeadTime, double dwellTime)
{
    // Written as a negated comparison so that a dead time that is not a number is turned away
    // together with zero and negative ones; a plain "<= 0" would let it through.
    if (!(counterDeadTime > 0.0)) {
        return 0.0;
    }
    // Both times must be in the same unit: a dwell time of 0.1 s and a dead time of 1e-6 s give q
    // = 100000. A negative, infinite or undefined quotient is reported as 0, which callers take as
    // "leave the values alone".
    const double q = dwellTime / counterDeadTime;
    return q > 0.0 && std::isfinite(q) ? q : 0.0;
}

// Empty values with room for count values. Fresh storage for many values is offered to the kernel
// for huge pages: the first touch of the storage then faults once per 2 MiB instead of once per
// 4 KiB, and those faults rule the time of taking over a large bricklet.
#ifdef MADV_COLLAPSE
constexpr int collapseAdvice = MADV_COLLAPSE;
#else
// Linux's number, which the C library's header may not name yet; a kernel without it declines.
constexpr int collapseAdvice = 25;
#endif

void reserveValues(std::vector<double>& values, size_t count)
{
    // Storage that is already large enough is kept, since its pages have been touched before and
    // cost no new faults.
    values.clear();
    if (values.capacity() >= count) {
        return;
    }
    // Releases the old storage before the new one is requested, so that two large buffers do not
    // exist side by side.
    std::vector<double>().swap(values);
#ifdef MADV_HUGEPAGE
    // Advice starts at 8 MiB, which is 1048576 doubles. The upper limit on count keeps the
    // rounding up to whole huge pages below from overflowing size_t; larger requests go to the
    // plain reserve at the end.
    constexpr size_t hugePage = size_t(1) << 21;
    constexpr size_t adviseFrom = size_t(8) << 20;
    if (count >= adviseFrom / sizeof(double) && count <= (SIZE_MAX - 2 * hugePage) / sizeof(double)) {
        // The allocator maps storage this large on its own, two words of its header before the values.
        // Room up to the end of a huge page makes the mapping a whole number of huge pages long, and
        // the kernel lays such a mapping on a huge-page boundary: its first and last huge page can
        // then be huge pages as well (the 4 KiB pages of those two took as long as the rest).
        constexpr size_t header = 2 * sizeof(size_t);
        // For 1048576 values with 8-byte words, 8388608 bytes plus 32 for two headers round up to
        // five huge pages, 10485760 bytes. Taking the 32 off again leaves 10485728 bytes, so
        // 1310716 values are reserved where 1048576 were asked for. The capacity is therefore
        // larger than count; size stays 0.
        const size_t bytes = (count * sizeof(double) + 2 * header + hugePage - 1) / hugePage * hugePage - 2 * header;
        values.reserve(bytes / sizeof(double));
        const uintptr_t data = reinterpret_cast<uintptr_t>(values.data());
        // Rounds the address of the values down to a huge-page boundary. If the values begin
        // exactly one header past it, the mapping starts on the boundary and can be advised as a
        // whole; any other distance means the allocator placed the storage differently.
        const uintptr_t mapped = data & ~(hugePage - 1);
        // Advice only: where the kernel declines, the storage is as good as before.
        if (data - mapped == header) {
            if (madvise(reinterpret_cast<void*>(mapped), bytes + 2 * header, MADV_HUGEPAGE) == 0) {
                // The allocator has written its header into the first huge page before the advice:
                // that one is made a huge page at once, or its other pages would fault one by one.
                madvise(reinterpret_cast<void*>(mapped), hugePage, collapseAdvice);
            }
        } else {
            // madvise needs an aligned start and must not reach into foreign memory, so the range
            // shrinks to the huge pages lying wholly inside the values: the start is rounded up
            // and the end down.
            const uintptr_t first = (data + hugePage - 1) & ~(hugePage - 1);
            const uintptr_t last = (data + count * sizeof(double)) & ~(hugePage - 1);
            if (last > first) {
                madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
            }
        }
        return;
    }
#endif
    values.reserve(count);
}

// How many of `size` values one dwell time of the dead-time correction covers: a set's channels of a
// pixel, of a line or of the whole image, by the data layout. A record without such a block or
// without a dwell time is refused.
size_t deadTimeBlock(const Base::ESpDEMScanParameters& record, size_t size)
{
    // A record with point entries has no x axis to multiply by, so x counts as 1. For _rawCount 8
    // and axis lengths 256 and 256, layout 1 gives blocks of 8 values, layout 2 gives 2048 and any
    // other layout 524288. The product is formed in 64 bits because the int factors could overflow
    // together.
    const int64_t x = record._pointEntries.empty() ? record._axisLength1 : 1;
    int64_t blockLength = record._rawCount;
    if (record._dataLayout == 2) {
        blockLength *= x;
    } else if (record._dataLayout != 1) {
        blockLength *= x * static_cast<int64_t>(record._axisLength2);
    }
    // A block of zero values would keep the loop of correctImageDeadTime from advancing and would
    // be a divisor of zero in RawCountCorrector.
    if (blockLength < 1) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid dead-time block length " + std::to_wstring(blockLength) + L".",
                                   Base::String(L"Invalid block length."));
    }
    if (record._dwellTimes.empty()) {
        PLUGIN_BRICKLET_PROC_ERROR(Base::String(L"No dwell time for the dead-time correction."),
                                   Base::String(L"Invalid dwell time count."));
    }
    // A block longer than the list covers the whole list. Callers pass a size above 0; with 0 the
    // block length itself would come out as 0.
    return static_cast<uint64_t>(blockLength) > size ? size : static_cast<size_t>(blockLength);
}

// The dead-time correction of one value, q > 0.
inline double correctedForDeadTime(double v, double q)
{
    // Has to stay the same formula as correctDeadTimeRange, rounding included, or an image
    // corrected in one pass would differ from one corrected step by step.
    return v < q ? std::floor(v * q / (q - v) + 0.5) : v;
}

// The dead-time correction, the event-size correction and the normalisation factors of
// correctRawCounts for the values at any place of the raw list, each value as the three in turn
// leave it. The construction refuses what the three refuse. Where many values share each dwell
// time, the dead time and event size of the counts 0 to tableSize - 1 are looked up: each table
// entry is what the two corrections compute for that count, so a value comes out the same either
// way, without the division and the rounding of each value.
class RawCountCorrector {
public:
    // The choice of steps is made once here, so the loops in apply need no checks. The size passed
    // in is that of the entire raw list, even if apply is later called for pieces: block count and
    // dwell times are derived from it, and apply expects positions below it.
    RawCountCorrector(double counterDeadTime, const ChannelCorrections& corrections,
                      const Base::ESpDEMScanParameters& record, size_t size)
    {
        const bool deadTime = counterDeadTime > 0.0 && size > 0;
        // Stays at least 1 even for an empty list, because correct divides positions by it.
        m_block = std::max<size_t>(size, 1);
        if (deadTime) {
            m_block = deadTimeBlock(record, size);
        }
        // An event size that is zero, negative or not a number means no scaling. Multiplying by
        // the reciprocal, as applyEventSizeCorrection does, gives the same last bits; dividing
        // could round differently.
        const double eventSize = corrections._eventSizeCorrectionFactor;
        m_scaled = eventSize > 0.0;
        m_scale = m_scaled ? 1.0 / eventSize : 1.0;
        const std::vector<double>& factors = corrections._normalisationFactors;
        m_normalised = !factors.empty();
        if (m_normalised) {
            if (record._rawCount < 1) {
                PLUGIN_BRICKLET_PROC_ERROR(invalidChannelCountText, invalidChannelCountText);
            }
            // Fewer factors than channels would let normalise read past the end of the list.
            // Surplus factors are accepted and stay unused.
            if (factors.size() < static_cast<size_t>(record._rawCount)) {
                PLUGIN_BRICKLET_PROC_ERROR(L"Invalid normalisation value count.", L"Invalid normalisation values.");
            }
            m_factors = factors.data();
            m_channels = static_cast<size_t>(record._rawCount);
        }
        if (deadTime) {
            // Block i takes the dwell time i modulo their count.
            const size_t dwellCount = std::min(record._dwellTimes.size(), (size - 1) / m_block + 1);
            // Dwell times beyond the last block are left out: 100 values in blocks of 8 make 99 /
            // 8 + 1 = 13 blocks, so at most 13 dwell times matter. A zero ratio keeps its place in
            // the list, since the index of a ratio is the index of its dwell time.
            for (size_t i = 0; i < dwellCount; ++i) {
                m_ratios.push_back(deadTimeRatio(counterDeadTime, record._dwellTimes[i]));
                m_anyDeadTime = m_anyDeadTime || m_ratios.back() > 0.0;
            }
            // Filling tables pays off with at least 16 values per entry, so three dwell times need
            // 3 * 4096 * 16 = 196608 values. The limit on the number of tables is tested first and
            // keeps that product small.
            if (m_anyDeadTime && dwellCount <= maximumTables && dwellCount * tableSize * 16 <= size) {
                m_tableValues.resize(dwellCount * tableSize);
                m_tablesByDwell.assign(dwellCount, nullptr);
                for (size_t i = 0; i < dwellCount; ++i) {
                    // A dwell time without correction keeps a null pointer, and its stretch of
                    // m_tableValues is left unread.
                    if (m_ratios[i] > 0.0) {
                        double* const table = m_tableValues.data() + i * tableSize;
                        for (size_t count = 0; count < tableSize; ++count) {
                            table[count] =
                                correctedAndScaled(static_cast<double>(count), m_ratios[i], m_scaled, m_scale);
                        }
                        m_tablesByDwell[i] = table;
                    }
                }
                // The limit must hold for whichever dwell time a value belongs to, so the smallest
                // one over all tables is taken.
                m_unchangedBelow = tableSize;
                for (size_t i = 0; i < dwellCount; ++i) {
                    m_unchangedBelow = std::min(m_unchangedBelow, unchangedBelow(m_tablesByDwell[i]));
                }
                const size_t period = m_block * dwellCount;
                // With blocks of 8 and three dwell times the period is 24: places 0 to 7 get the
                // first table, 8 to 15 the second and 16 to 23 the third. All tables must exist
                // for this, because the loop over places does not test for null.
                if (period <= shortPeriod &&
                    std::find(m_tablesByDwell.begin(), m_tablesByDwell.end(), nullptr) == m_tablesByDwell.end()) {
                    for (size_t place = 0; place < period; ++place) {
                        m_tablesByPlace.push_back(m_tablesByDwell[place / m_block]);
                    }
                }
            }
        }
    }

    // When this is false, callers may copy or keep the values as they are and skip apply.
    bool changesValues() const { return m_anyDeadTime || m_scaled || m_normalised; }

    // Writes the count corrected values of the raw list from position on (in may be out).
    void apply(const double* in, double* out, size_t position, size_t count) const
    {
        // Normalisation comes last because the dead-time formula needs the counts as they were
        // measured, before a channel factor changes them. The second step works on out, so it does
        // not matter whether in and out are the same.
        correct(in, out, position, count);
        normalise(out, position, count);
    }
    void apply(const int* in, double* out, size_t position, size_t count) const
    {
        // Zero means that no tables were built: a count of 0 comes out of each table as 0, so the
        // limit is at least 1 as soon as tables exist.
        if (m_unchangedBelow == 0) {
            correct(in, out, position, count);
        } else {
            // Runs of counts that every correction's table leaves as they are (up to the event size)
            // are converted straight, in a loop the compiler vectorises; other runs are looked up.
            const unsigned limit = static_cast<unsigned>(m_unchangedBelow);
            const bool scaled = m_scaled;
            const double scale = m_scale;
            constexpr size_t run = 256;
            for (size_t done = 0; done < count; done += run) {
                const size_t length = std::min(run, count - done);
                const int* const from = in + done;
                double* const to = out + done;
                bool unchanged = true;
                // A negative count turns into a huge unsigned number, so one comparison covers
                // both ends of the range. The result is gathered with &= and without leaving
                // early, which keeps the loop free of branches.
                for (size_t i = 0; i < length; ++i) {
                    unchanged &= static_cast<unsigned>(from[i]) < limit;
                }
                if (!unchanged) {
                    // One count at or above the limit sends its whole run of up to 256 through the
                    // look-up. The absolute position goes along, since it decides the dwell time.
                    correct(from, to, position + done, length);
                } else if (scaled) {
                    for (size_t i = 0; i < length; ++i) {
                        to[i] = static_cast<double>(from[i]) * scale;
                    }
                } else {
                    for (size_t i = 0; i < length; ++i) {
                        to[i] = static_cast<double>(from[i]);
                    }
                }
            }
        }
        normalise(out, position, count);
    }

private:
    // The dead time and the event size of apply.
    template <typename Value> void correct(const Value* in, double* out, size_t position, size_t count) const
    {
        // In locals, which stay in registers: a store through out might reach a member.
        const size_t block = m_block;
        const size_t dwellCount = m_ratios.size();
        const bool scaled = m_scaled;
        const double scale = m_scale;
        if (!m_tablesByPlace.empty()) {
            // Short blocks, each dwell time with its table: the place in the period of the dwell
            // times picks the table, period by period, without a loop per block.
            const size_t period = m_tablesByPlace.size();
            const double* const* const tables = m_tablesByPlace.data();
            // A piece may begin anywhere in the period: position 16384 with a period of 24 starts
            // at place 16, in the third block of 8. After the first stretch place is 0 again.
            size_t place = position % period;
            for (size_t done = 0; done < count;) {
                const size_t length = std::min(count - done, period - place);
                const Value* const from = in + done;
                double* const to = out + done;
                for (size_t i = 0; i < length; ++i) {
                    size_t index = 0;
                    // Whole counts from 0 to 4095 are looked up; others are computed with the
                    // ratio of the same dwell time, found by dividing the place by the block
                    // length.
                    if (__builtin_expect(asTableIndex(from[i], index), 1)) {
                        to[i] = tables[place + i][index];
                    } else {
                        to[i] = correctedAndScaled(static_cast<double>(from[i]), m_ratios[(place + i) / block], scaled,
                                                   scale);
                    }
                }
                done += length;
                place = 0;
            }
            return;
        }
        // The first stretch may begin inside a block. With blocks of 3000 and two dwell times,
        // position 16384 lies 1384 values into block 5, which takes dwell time 5 % 2 = 1; the
        // stretch runs for the remaining 1616 values and the following ones start at a block
        // boundary.
        size_t inBlock = position % block;
        size_t dwell = dwellCount == 0 ? 0 : (position / block) % dwellCount;
        for (size_t done = 0; done < count;) {
            const size_t length = std::min(count - done, block - inBlock);
            const Value* const from = in + done;
            double* const to = out + done;
            // Without dwell times there is no ratio to read; q = 0 then leads to the scaling or
            // copying branch.
            const double q = dwellCount == 0 ? 0.0 : m_ratios[dwell];
            const double* const table = m_tablesByDwell.empty() ? nullptr : m_tablesByDwell[dwell];
            if (table != nullptr) {
                for (size_t i = 0; i < length; ++i) {
                    size_t index = 0;
                    to[i] = asTableIndex(from[i], index)
                        ? table[index]
                        : correctedAndScaled(static_cast<double>(from[i]), q, scaled, scale);
                }
            } else if (q > 0.0) {
                for (size_t i = 0; i < length; ++i) {
                    to[i] = correctedAndScaled(static_cast<double>(from[i]), q, scaled, scale);
                }
            } else if (scaled) {
                for (size_t i = 0; i < length; ++i) {
                    to[i] = static_cast<double>(from[i]) * scale;
                }
            } else {
                std::copy_n(from, length, to);
            }
            done += length;
            inBlock = 0;
            // Steps through the dwell times in a circle without a division per block; with no
            // dwell times it stays 0.
            dwell = dwell + 1 >= dwellCount ? 0 : dwell + 1;
        }
    }

    // A table of 4096 doubles takes 32 KiB, so 64 of them take at most 2 MiB. The list of tables
    // by place is limited to 4096 pointers in the same way.
    static constexpr size_t tableSize = 4096;
    static constexpr size_t maximumTables = 64;
    static constexpr size_t shortPeriod = 4096;

    // The counts from 0 up that a table gives as the event size alone would (all, for no table: that
    // dwell time has no dead-time correction).
    size_t unchangedBelow(const double* table) const
    {
        if (table == nullptr) {
            return tableSize;
        }
        size_t count = 0;
        // The comparison is exact on purpose and uses the very expression of the straight
        // conversion in apply, so that both routes give identical doubles. With q = 100000 and no
        // scaling, 223 stays 223 but 224 becomes 225, so the result is 224.
        while (count < tableSize &&
               table[count] == (m_scaled ? static_cast<double>(count) * m_scale : static_cast<double>(count))) {
            ++count;
        }
        return count;
    }

    // Each value times its channel's factor, after its other corrections as before.
    void normalise(double* values, size_t position, size_t count) const
    {
        if (!m_normalised) {
            return;
        }
        const double* const factors = m_factors;
        const size_t channels = m_channels;
        // The channel follows from the absolute position, so correcting in pieces gives a value
        // the same factor as correcting all at once. Within the loop the index wraps by comparison
        // instead of a division per value.
        size_t channel = position % channels;
        for (size_t i = 0; i < count; ++i) {
            values[i] *= factors[channel];
            channel = channel + 1 == channels ? 0 : channel + 1;
        }
    }

    // The dead time (where q > 0) and the event size of one value, out of line: the loops that look
    // values up keep their registers.
    [[gnu::noinline]] static double correctedAndScaled(double v, double q, bool scaled, double scale)
    {
        if (q > 0.0) {
            v = correctedForDeadTime(v, q);
        }
        return scaled ? v * scale : v;
    }

    static bool asTableIndex(int raw, size_t& index)
    {
        // A negative count becomes a large unsigned number and fails the range test, which sends
        // it to the computed route.
        index = static_cast<size_t>(static_cast<unsigned>(raw));
        return index < tableSize;
    }
    static bool asTableIndex(double raw, size_t& index)
    {
        // The range is tested before the conversion because converting a double outside the range
        // of int is undefined. The negated form also turns away values that are not numbers.
        if (!(raw >= 0.0 && raw < static_cast<double>(tableSize))) {
            return false;
        }
        const int count = static_cast<int>(raw);
        index = static_cast<size_t>(count);
        // A fraction has no table entry: 2.5 truncates to 2, differs from it and is computed
        // instead.
        return static_cast<double>(count) == raw;
    }

    // Number of consecutive values sharing a dwell time; the whole list when no dead time applies.
    size_t m_block = 1;
    std::vector<double> m_ratios;  // per dwell time, 0 where no correction applies
    // The tables of all dwell times one after another. The two pointer lists below point into this
    // storage, so it must not be resized once they are filled, and a copied corrector would still
    // point into the original's tables.
    std::vector<double> m_tableValues;
    std::vector<const double*> m_tablesByDwell;  // null where the dwell time gives no correction
    std::vector<const double*> m_tablesByPlace;  // the table of each place in a short period
    size_t m_unchangedBelow = 0;  // counts below it come out of every table as they went in
    bool m_anyDeadTime = false;
    bool m_scaled = false;
    double m_scale = 1.0;
    bool m_normalised = false;
    // Borrowed from the corrections given to the constructor: their factor list must outlive the
    // corrector and stay unchanged meanwhile.
    const double* m_factors = nullptr;
    size_t m_channels = 1;
};

}  // namespace

ESpDataProcessor::ESpDataProcessor(Kestrelle::Session* session) : _session(session)
{
}

// The processor owns _data and deletes it; the session is just used and is left to its owner.
ESpDataProcessor::~ESpDataProcessor()
{
    delete _data;
    _data = nullptr;
}

int ESpDataProcessor::getImageCount()
{
    return _demScanParameters._containerCount;
}

// Stands in for a derived type's own version, so that calling it on the base type fails with a
// report instead of giving a made-up count.
int ESpDataProcessor::getChannelCount()
{
    throwReportedBaseError(L"Tried to access the channel count member function of ESpDataProcessor. Because the "
                           L"channel count depends on the derived type the function has to be implemented in the used "
                           L"derived type.",
                           L"Invalid processor type for channel count call.", __LINE__, __FILE__);
}

// Despite its name this counts the peak/background sets that were read, not the channels of the
// detector; isSetEnabled uses it as the upper bound of a set index.
int ESpDataProcessor::getDetectorChannelCount()
{
    return static_cast<int>(_demScanParameters._setIds.size());
}

// Derived types return a reference to the record of a set and energy type. combineWithBackground
// holds the peak reference while findBackground asks for up to two more records, so an override
// must keep earlier references valid when it is called again.
CountedValues& ESpDataProcessor::getEnergyTypeData(int, int)
{
    throwReportedBaseError(L"This is either no data processor processing DEM data or this method has not been "
                           L"implemented in the derived class.",
                           L"Invalid data processor configuration.", __LINE__, __FILE__);
}

void ESpDataProcessor::throwContainerExists()
{
    PLUGIN_REPORTED_ERROR(BrickletProcException, Base::String(L"Data container already exists."));
}

void ESpDataProcessor::requireWithinCapacity(int64_t count, const Base::String& what, int64_t available) const
{
    // The largest of three sizes is the limit: the capacity noted from the session, the raw values
    // at hand and what the caller says is available. With a capacity of 10000 and 8000 raw values,
    // a count of 20000 is refused before anything is allocated for it. Negative counts are refused
    // too, so callers may cast to size_t afterwards.
    const int64_t bound = std::max({m_dataCapacity, static_cast<int64_t>(_rawValues.size()), available});
    if (count < 0 || count > bound) {
        PLUGIN_BRICKLET_PROC_ERROR(Base::String(L"The ") + what + L" of " + std::to_wstring(count) +
                                       L" values exceeds the data capacity of " + std::to_wstring(bound) + L" values.",
                                   Base::String(L"Invalid data size."));
    }
}

// Element parameters

void ESpDataProcessor::readElementParameters(const BrickletInfo* info)
{
    // The capacity is noted before anything else because later checks such as those of
    // readChannelEnables and createChannelSortMap measure against it. It can grow but not shrink.
    // A null info passes this test and is refused by the first getElementParameters call.
    if (info != nullptr && _session != nullptr) {
        m_dataCapacity = std::max<int64_t>(m_dataCapacity, _session->getBrickletDataItemCapacity(info->getBricklet()));
    }
    getElementParameters(info, _spectroscopyParameters, L"Spectroscopy");
    getElementParameters(info, _deflectorScannerParameters, L"DeflectorScanner");
    getElementParameters(info, _larkspanScannerParameters, L"LarkspanScanner");
    getElementParameters(info, _octupoleControlParameters, L"OctupoleControl");
}

void ESpDataProcessor::getElementParameters(const BrickletInfo* info, ElementParameterMap& out,
                                            const Base::String& elementName)
{
    if (info == nullptr) {
        throwReportedBaseError(L"Empty bricklet pointer.", L"Invalid data reference.", __LINE__, __FILE__);
    }
    // Emptied before the instances are examined, so a bricklet without this element, or one
    // refused below, does not keep parameters of an earlier read.
    out.clear();
    const std::vector<std::wstring> names =
        _session->getExperimentElementInstanceNames(info->getBricklet(), elementName, std::wstring());
    // Several instances are accepted for the two elements that can exist once per channel group;
    // for the others there would be no rule for choosing one.
    if (names.size() > 1 && elementName != L"DeflectorScanner" && elementName != L"Spectroscopy") {
        throwReportedBaseError(L"Invalid number of experiment element instances.", L"Internal Error.", __LINE__,
                               __FILE__);
    }
    if (names.empty()) {
        return;
    }
    // Of several instances, the one of the bricklet's channel group ("_A_" or "_B_" in its name)
    // whose name ends in "_A" or "_B"; otherwise the first.
    std::wstring instance = names.front();
    if (names.size() > 1) {
        const std::wstring& group = info->getChannelGroupName();
        // A group name containing "_A_" picks the first instance ending in "_A". The test for
        // "_A_" comes first, so it decides if a name contains both marks. Without a mark or a
        // matching instance the first name stays chosen.
        const wchar_t* suffix = group.find(L"_A_") != std::wstring::npos ? L"_A"
            : group.find(L"_B_") != std::wstring::npos                   ? L"_B"
                                                                         : nullptr;
        if (suffix != nullptr) {
            for (const std::wstring& name : names) {
                if (name.size() >= 2 && name.compare(name.size() - 2, 2, suffix) == 0) {
                    instance = name;
                    break;
                }
            }
        }
    }
    for (const auto& parameter : _session->getExperimentElementParameters(info->getBricklet(), instance)) {
        out.insert(parameter.first, parameter.second);
    }
}

// Look-up

Base::String ESpDataProcessor::getParameterValue(bool mustExist, const Base::String& name,
                                                 const Base::String& alternate1, const Base::String& alternate2,
                                                 const Base::String& alternate3) const
{
    // Axis parameters take precedence over element parameters, and the two searches rank names
    // differently. With DEM_Dwell_Time and SEM_Dwell_Time both on axes, a call naming them in that
    // order gets the SEM value, as later hits replace earlier ones; with both in the element maps
    // it gets the DEM value, as that search stops at the first hit.
    const Base::String* candidates[4] = {&name, &alternate1, &alternate2, &alternate3};
    const std::wstring* found = nullptr;
    for (size_t c = 0; c < 4; ++c) {
        if (c > 0 && candidates[c]->empty()) {
            continue;
        }
        // The last hit wins: a later name, then a later axis.
        for (const AxisEntry& entry : _axisInfo.getEntries()) {
            const auto hit = entry.parameters.find(*candidates[c]);
            if (hit != entry.parameters.end()) {
                found = &hit->second.value;
            }
        }
    }
    if (found != nullptr) {
        return *found;
    }
    const ElementParameterMap* maps[4] = {&_spectroscopyParameters, &_larkspanScannerParameters,
                                          &_deflectorScannerParameters, &_octupoleControlParameters};
    // Names are the outer loop, so an earlier name in the last map still beats a later name in the
    // first. For a single name the maps rank as listed.
    for (size_t c = 0; c < 4; ++c) {
        if (c > 0 && candidates[c]->empty()) {
            continue;
        }
        for (const ElementParameterMap* map : maps) {
            if (const Kestrelle::Session::Parameter* parameter = map->find(*candidates[c])) {
                return parameter->value;
            }
        }
    }
    // The message names the first name even when alternates were tried. Without mustExist the
    // empty result does not tell a missing parameter from one stored empty; callers that need the
    // difference ask hasParameter.
    if (mustExist) {
        PLUGIN_REPORTED_ERROR(BrickletProcException, Base::String(L"Parameter '") + name + L"' does not exist. ");
    }
    return Base::String();
}

bool ESpDataProcessor::hasParameter(const Base::String& name) const
{
    // Searches the same places as getParameterValue but for one name, without alternates. A
    // parameter stored with an empty value counts as present.
    for (const AxisEntry& entry : _axisInfo.getEntries()) {
        if (entry.parameters.count(name) != 0) {
            return true;
        }
    }
    return _spectroscopyParameters.contains(name) || _larkspanScannerParameters.contains(name) ||
        _deflectorScannerParameters.contains(name) || _octupoleControlParameters.contains(name);
}

Base::String ESpDataProcessor::getActiveRegionKey() const
{
    const int active = Base::Integer(getParameterValue(true, L"Current_Acquisition_Region")).toInt();
    // Finds the suffix under which the active region's parameters are filed. If
    // Current_Acquisition_Region is 7 and "id.2" or "region_id.2" has the value 7, the result is
    // "2". The first match in map order is returned, and names with more or fewer than two parts
    // are passed over.
    for (const auto& parameter : _spectroscopyParameters) {
        const std::vector<Base::String> pieces = parameter.first.tokenize(L'.', true);
        if (pieces.size() == 2 && (pieces[0] == L"id" || pieces[0] == L"region_id") &&
            Base::VString(Base::String(parameter.second.value)).toInt() == active) {
            return pieces[1];
        }
    }
    throw BrickletProcException(L"Cannot extract the active region index for the region ID >" +
                                Base::Integer(active).toString() + L"<.");
}

std::vector<Base::String> ESpDataProcessor::splitLines(const Base::String& text)
{
    // Splits at newlines and drops them: "a\nb" gives two lines, a text ending in a newline gives
    // an empty last line, and an empty text gives one empty line. Carriage returns remain in the
    // text.
    std::vector<Base::String> lines;
    size_t start = 0;
    for (size_t end = text.find(L'\n'); end != Base::String::npos; end = text.find(L'\n', start)) {
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.emplace_back(text.substr(start));
    return lines;
}

// Per-channel parameters

void ESpDataProcessor::insertFromSpectroscopy(int axisPosition, const Base::String& name, const Base::String& source)
{
    // Copies a spectroscopy parameter to an axis, possibly under another name. A missing axis or
    // source is passed over silently, and a parameter the axis already has keeps its value.
    AxisEntry* entry = _axisInfo.getEntry(axisPosition);
    if (entry == nullptr || entry->parameters.count(name) != 0) {
        return;
    }
    if (const Kestrelle::Session::Parameter* parameter = _spectroscopyParameters.find(source)) {
        entry->parameters.emplace(name, *parameter);
    }
}

void ESpDataProcessor::readDispersionFactors()
{
    std::vector<double>& factors = _channelCorrections._dispersionFactors;
    factors.clear();
    _maxDispersionFactor = 0.0;
    // Numbering must be without gaps: with factors 0, 1 and 3 the list ends after two. The
    // per-channel readers below follow the same rule.
    for (int n = 0; n < std::numeric_limits<int>::max(); ++n) {
        const Base::String name = numbered(L"Dispersion_Factor.", n);
        if (!hasParameter(name)) {
            break;
        }
        factors.push_back(toNumber(getParameterValue(true, name)));
        insertFromSpectroscopy(_axisInfo.getChannelNumberPosition(), name, name);
    }
    if (factors.empty()) {
        return;
    }
    // The largest magnitude is found from the two extremes: with factors from -3.2 to 2.9 it is
    // 3.2. Dispersion correction and merging later take it as their margin factor.
    const auto range = std::minmax_element(factors.begin(), factors.end());
    const double a = std::fabs(*range.second);
    const double b = std::fabs(*range.first);
    _maxDispersionFactor = Base::Math::greater(a, b, Base::Math::EPSILON_D) ? a : b;
    // The fit needs position order, but the stored factors must stay in received order for the
    // dispersion corrector and for other fits, so a copy is rearranged.
    std::vector<double> ordered = factors;
    reorderFromCentre(ordered);
    // The enable flags are taken as they stand at this call; reading them afterwards does not
    // change the slope or the constant.
    const std::pair<double, double> line =
        fitChannelLine(_channelCorrections._channelEnabled, ordered);  // (slope, constant)
    _channelCorrections._dispersionSlope = line.first;
    _channelCorrections._dispersionLineConstant = line.second;
}

void ESpDataProcessor::readNormalisationFactors()
{
    std::vector<double>& factors = _channelCorrections._normalisationFactors;
    factors.clear();
    for (int n = 0; n < std::numeric_limits<int>::max(); ++n) {
        const Base::String primary = numbered(L"Normalisation_Factor.", n);
        const Base::String alternate = numbered(L"Normalization_Factor.", n);
        // Either spelling continues the list. Here an empty text ends it as well as a missing
        // parameter, because the test looks at the text and not at the presence.
        if (getParameterValue(false, primary, alternate).empty()) {
            break;
        }
        factors.push_back(toNumber(getParameterValue(true, primary, alternate)));
        // The axis gets the factor under the first spelling whichever one the source used, so
        // readers of the axis need to know just one.
        insertFromSpectroscopy(_axisInfo.getChannelNumberPosition(), primary,
                               _spectroscopyParameters.contains(primary) ? primary : alternate);
    }
}

void ESpDataProcessor::readChannelEnables()
{
    std::vector<bool>& flags = _channelCorrections._channelEnabled;
    flags.clear();
    for (int n = 0; n < std::numeric_limits<int>::max(); ++n) {
        const Base::String name = numbered(L"Enable_Channel.", n);
        if (!hasParameter(name)) {
            break;
        }
        // The flags are copied to the kinetic axis, unlike the dispersion and normalisation
        // factors, which go to the channel-number axis.
        flags.push_back(Base::Boolean(getParameterValue(true, name, name)).toBoolean());
        insertFromSpectroscopy(_axisInfo.getKineticPosition(), name, name);
    }
    const AxisEntry* channels = _axisInfo.getChannelNumberAxis();
    // Without any flags all channels of the channel-number axis count as enabled. Its length comes
    // from the file, so it is checked against the data capacity, which has to be known by then.
    if (flags.empty() && channels != nullptr && channels->descriptor.valueCount > 0) {
        requireWithinCapacity(channels->descriptor.valueCount, L"channel flag list");
        flags.assign(static_cast<size_t>(channels->descriptor.valueCount), true);
    }
}

void ESpDataProcessor::completeAxisParameters()
{
    using Parameter = Kestrelle::Session::Parameter;
    // Scan energies, slope and constant must have been read before this call, since their current
    // values are written out as text. As emplace does not replace an existing key, values the axis
    // brought along win.
    if (AxisEntry* channels = _axisInfo.getEntry(_axisInfo.getChannelNumberPosition())) {
        const double start = _escaScanParameters._scanStartEnergy;
        const double end = _escaScanParameters._scanEndEnergy;
        // Equal start and end energies mean that no energy range is known: both entries are left
        // out, and slope and constant are stored without a unit.
        const bool energies = !Base::isAlmostEqual(start, end, 4);
        if (energies) {
            channels->parameters.emplace(L"Start_Energy", Parameter{2, L"eV", Base::Double(start).toString()});
            channels->parameters.emplace(L"End_Energy", Parameter{2, L"eV", Base::Double(end).toString()});
        }
        const std::wstring unit = energies ? L"eV" : L"";
        channels->parameters.emplace(L"Dispersion_Slope",
                                     Parameter{2, unit, Base::Double(_channelCorrections._dispersionSlope).toString()});
        channels->parameters.emplace(
            L"Dispersion_Line_Constant",
            Parameter{2, unit, Base::Double(_channelCorrections._dispersionLineConstant).toString()});
    }
    const int kinetic = _axisInfo.getKineticPosition();
    if (AxisEntry* axis = _axisInfo.getEntry(kinetic)) {
        // The first name of each pair is looked up in the spectroscopy parameters and the second
        // is the one the axis receives. An axis that already has the first name is left as it is.
        const wchar_t* const renamed[3][2] = {{L"DEM_CAE_CRR_Mode", L"Transmission_Mode"},
                                              {L"DEM_CAE_CRR_Value", L"Transmission_Value"},
                                              {L"Dwell_Time", L"Dwell_Time"}};
        for (const auto& pair : renamed) {
            const Kestrelle::Session::Parameter* parameter = _spectroscopyParameters.find(pair[0]);
            if (parameter != nullptr && axis->parameters.count(pair[0]) == 0) {
                axis->parameters.emplace(pair[1], *parameter);
            }
        }
        const wchar_t* const setNames[5] = {L"DEM_Peak_Energy.", L"DEM_Background_Energy_1.",
                                            L"DEM_Background_Energy_2.", L"Enable_DEM_Background_Energy_1.",
                                            L"Enable_DEM_Background_Energy_2."};
        bool complete = true;
        // Copying ends after the first number for which one of the five names is missing or
        // already on the axis. The other names of that number are still copied: if set 2 lacks its
        // second background energy, its peak energy still arrives, but set 3 is not looked at.
        for (int n = 0; complete && n < std::numeric_limits<int>::max(); ++n) {
            for (const wchar_t* base : setNames) {
                const Base::String name = numbered(base, n);
                const Kestrelle::Session::Parameter* parameter = _spectroscopyParameters.find(name);
                if (parameter != nullptr && axis->parameters.count(name) == 0) {
                    axis->parameters.emplace(name, *parameter);
                } else {
                    complete = false;
                }
            }
        }
    }
    const int energyIndex = _axisInfo.getEnergyIndexPosition();
    for (const wchar_t* name : {L"Start_Energy", L"End_Energy", L"Dwell_Time"}) {
        insertFromSpectroscopy(energyIndex, name, name);
    }
    if (AxisEntry* index = _axisInfo.getEntry(_axisInfo.getIndexPosition())) {
        if (index->parameters.count(L"Line_Scan_Length") == 0) {
            // The two scanners are asked in the order getParameterValue uses, so the axis entry
            // does not contradict a later look-up.
            const Kestrelle::Session::Parameter* length = _larkspanScannerParameters.find(L"Line_Scan_Length");
            if (length == nullptr) {
                length = _deflectorScannerParameters.find(L"Line_Scan_Length");
            }
            if (length != nullptr) {
                index->parameters.emplace(L"Line_Scan_Length", *length);
            }
        }
    }
}

// Raw data and corrections

int ESpDataProcessor::loadRawData(void* bricklet, std::vector<double>& values)
{
    int loaded = 0;
    // The values are copied inside the callback because useRawData unloads the bricklet's contents
    // before it returns, after which the pointer must not be used.
    useRawData(bricklet, [&](const int* data, int count) {
        assignRawValues(data, count, values);
        loaded = count;
    });
    return loaded;
}

void ESpDataProcessor::assignRawValues(const int* data, int count, std::vector<double>& values)
{
    // A negative count is treated as zero and leaves the list empty.
    const size_t size = static_cast<size_t>(std::max(count, 0));
    reserveValues(values, size);
    values.assign(data, data + size);
}

void ESpDataProcessor::assignCorrectedRawCounts(const Base::ESpDEMScanParameters& record, const int* data, int count,
                                                std::vector<double>& values)
{
    const size_t size = static_cast<size_t>(std::max(count, 0));
    // Built before the storage is touched, so a record it refuses leaves values as they were. The
    // dead time comes from _demScanParameters, while block layout, dwell times and channel count
    // come from the record passed in.
    const RawCountCorrector corrector(_demScanParameters._counterDeadTime, _channelCorrections, record, size);
    reserveValues(values, size);
    if (!corrector.changesValues()) {
        values.assign(data, data + size);
        return;
    }
    // Sized and corrected piece by piece, each piece corrected while its sizing has left it in the
    // cache (measured faster than sizing all at once or appending pieces corrected on the stack).
    constexpr size_t piece = size_t(1) << 14;
    // Each piece holds 16384 values, or 128 KiB: 100000 counts make six full pieces and one of
    // 1696. The storage reserved above keeps resize from moving the values, and the absolute
    // position keeps dwell times and channels in step across pieces.
    for (size_t position = 0; position < size; position += piece) {
        const size_t length = std::min(piece, size - position);
        values.resize(position + length);
        corrector.apply(data + position, values.data() + position, position, length);
    }
}

// Pairs each load with one unload on all ways out: no data, an exception from use, which is passed
// on, and success. The pointer is meant for use during the callback. The capacity is updated after
// a successful pass.
void ESpDataProcessor::useRawData(void* bricklet, const std::function<void(const int* data, int count)>& use)
{
    const int* data = nullptr;
    int count = 0;
    _session->loadBrickletContents(bricklet, &data, &count);
    if (data == nullptr || count < 1) {
        // Every load takes a reference, also one that brought no values.
        _session->unloadBrickletContents(bricklet);
        PLUGIN_REPORTED_ERROR(BrickletProcException, Base::String(L"No raw data available."));
    }
    try {
        use(data, count);
    } catch (...) {
        _session->unloadBrickletContents(bricklet);
        throw;
    }
    _session->unloadBrickletContents(bricklet);
    m_dataCapacity = std::max<int64_t>(m_dataCapacity, _session->getBrickletDataItemCapacity(bricklet));
}

void ESpDataProcessor::applyDeadTimeCorrection(double counterDeadTime, double dwellTime, std::vector<double>& values)
{
    // One dwell time serves the whole list, as for spectra; images with a dwell time per set go
    // through correctImageDeadTime or correctRawCounts.
    const double q = deadTimeRatio(counterDeadTime, dwellTime);
    if (q > 0.0) {
        correctDeadTimeRange(q, values.begin(), values.end());
    }
}

void ESpDataProcessor::correctDeadTime(const Base::ESpESCAScanParameters& record, std::vector<double>& values)
{
    applyDeadTimeCorrection(record._counterDeadTime, record._dwellTime, values);
}

void ESpDataProcessor::correctImageDeadTime(Base::ESpDEMScanParameters record, std::vector<double>& values)
{
    // Tested before deadTimeBlock is asked, so a record without dwell times is refused just when a
    // correction is really due.
    if (!(_demScanParameters._counterDeadTime > 0.0) || values.empty()) {
        return;
    }
    const size_t block = deadTimeBlock(record, values.size());
    size_t i = 0;
    // Block i takes dwell time i modulo their number: with blocks of 8 and two dwell times, values
    // 0 to 7 use the first, 8 to 15 the second and 16 to 23 the first again. The last block may be
    // shorter.
    for (size_t start = 0; start < values.size(); start += block, ++i) {
        const double q =
            deadTimeRatio(_demScanParameters._counterDeadTime, record._dwellTimes[i % record._dwellTimes.size()]);
        if (q > 0.0) {
            const size_t end = std::min(values.size(), start + block);
            correctDeadTimeRange(q, values.begin() + static_cast<std::ptrdiff_t>(start),
                                 values.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }
}

void ESpDataProcessor::correctRawCounts(const Base::ESpDEMScanParameters& record, std::vector<double>& values)
{
    // Does the three image corrections in one pass over the values and in place. Channel factors
    // are assigned by _rawCount here, whereas normaliseChannels uses the spectrum's _numChannels.
    const RawCountCorrector corrector(_demScanParameters._counterDeadTime, _channelCorrections, record, values.size());
    if (corrector.changesValues()) {
        corrector.apply(values.data(), values.data(), 0, values.size());
    }
}

void ESpDataProcessor::applyEventSizeCorrection(double factor, std::vector<double>& values)
{
    // Zero, negative and undefined factors leave the values unchanged. Otherwise a factor of 4
    // multiplies each value by 0.25.
    if (!(factor > 0.0)) {
        return;
    }
    const double scale = 1.0 / factor;
    for (double& value : values) {
        value *= scale;
    }
}

void ESpDataProcessor::correctEventSize(const Base::ESpESCAScanParameters& record, std::vector<double>& values)
{
    applyEventSizeCorrection(record._eventSizeCorrectionFactor, values);
}

void ESpDataProcessor::applyNormalisationFactors(const std::vector<double>& factors, int channelCount,
                                                 std::vector<double>& values)
{
    // No factors means no normalisation, and the channel count is then not examined either.
    if (factors.empty()) {
        return;
    }
    if (channelCount < 1) {
        PLUGIN_BRICKLET_PROC_ERROR(invalidChannelCountText, invalidChannelCountText);
    }
    if (factors.size() < static_cast<size_t>(channelCount)) {
        PLUGIN_BRICKLET_PROC_ERROR(L"Invalid normalisation value count.", L"Invalid normalisation values.");
    }
    const size_t channels = static_cast<size_t>(channelCount);
    const double* factor = factors.data();
    double* value = values.data();
    // Block by block, so that the inner loop runs over the factors in step.
    for (size_t start = 0; start < values.size(); start += channels) {
        // An incomplete last block takes the leading factors: of 8 values in 3 channels, the last
        // two get factors 0 and 1.
        const size_t count = std::min(channels, values.size() - start);
        for (size_t j = 0; j < count; ++j) {
            value[start + j] *= factor[j];
        }
    }
}

void ESpDataProcessor::normaliseChannels(const Base::ESpESCAScanParameters& record, std::vector<double>& values)
{
    applyNormalisationFactors(_channelCorrections._normalisationFactors, record._numChannels, values);
}

void ESpDataProcessor::correctDispersionAndMerge(const Base::ESpESCAScanParameters& record,
                                                 const std::vector<double>& in, std::vector<double>& out)
{
    if (record._numChannels < 1) {
        PLUGIN_BRICKLET_PROC_ERROR(invalidChannelCountText, invalidChannelCountText);
    }
    // Held in 64 bits so that the two products cannot overflow before they are checked. With 128
    // channels, 500 readouts and 520 output points they are 64000 and 66560 values.
    const int64_t channels = record._numChannels;
    const int64_t inputCount = channels * record._sumScanPts;
    const int64_t outputCount = channels * record._numOutputPts;
    // The counts come from the result file: the buffers they size must fit the bricklet's data.
    requireWithinCapacity(inputCount, L"dispersion input", static_cast<int64_t>(in.size()));
    // A region may reach beyond its readouts (as wide as they are, one point more where its width over
    // the step rounds up): the merged points are bounded by a few times the data, as no real scan
    // needs more, not by the readouts themselves.
    requireWithinCapacity(outputCount, L"dispersion output", 4 * static_cast<int64_t>(in.size()) + 4096);
    // Missing readouts are filled with zeros and surplus ones are dropped, so the corrector finds
    // exactly channels times readouts values whatever the length of in.
    std::vector<double> input(static_cast<size_t>(inputCount), 0.0);
    std::copy_n(in.begin(), std::min(in.size(), input.size()), input.begin());
    std::vector<double> corrected(static_cast<size_t>(outputCount), 0.0);

    Base::DispersionCorrector::InputData correction;
    correction.inputData = &input;
    correction.outputData = &corrected;
    correction.channelCount = record._numChannels;
    // The factors are handed over in received order, as readDispersionFactors stored them; that
    // method must have run, also for the margin factor set below.
    correction.dispersionFactors = &_channelCorrections._dispersionFactors;
    correction.outputStartEnergy = record._startEnergy;
    correction.scanStartEnergy = record._scanStartEnergy;
    correction.energyStep = record._stepEnergy;
    correction.pointCount = record._numOutputPts;
    correction.readoutCount = record._sumScanPts;
    correction.crrMode = record._caeCrrMode == 1;
    correction.caeCrrValue = record._caeCrrValue;
    correction.readyMarginFactor = _maxDispersionFactor;
    correction.workFunction = record._workFunction;
    // A failure in the corrector reaches callers as BrickletProcException with the original
    // message inside, so that they can treat it like other bricklet errors.
    try {
        Base::DispersionCorrector corrector(correction);
        corrector.process(-1);
    } catch (const Base::Exception& exception) {
        throw BrickletProcException(L"Error when trying to do a dispersion correction. (" + exception.getMessage() +
                                    L")");
    }

    // Touched after the corrector has succeeded, so a failed correction leaves out unchanged. As
    // in was copied earlier, both may be the same list.
    out.assign(static_cast<size_t>(record._numOutputPts), 0.0);
    Base::CurveMerger::InputData merging;
    merging.inputData = &corrected;
    merging.outputData = &out;
    // The corrector writes one value per channel and point: the merger steps by the channel count,
    // also when the file lists more dispersion factors than channels.
    merging.channelCount = record._numChannels;
    merging.outputStartEnergy = record._startEnergy;
    merging.scanStartEnergy = record._scanStartEnergy;
    merging.energyStep = record._stepEnergy;
    merging.crrMode = record._caeCrrMode == 1;
    merging.caeCrrValue = record._caeCrrValue;
    merging.readyMarginFactor = _maxDispersionFactor;
    merging.pointCount = record._numOutputPts;
    merging.workFunction = record._workFunction;
    Base::CurveMerger merger(merging);
    merger.process(-1);
}

void ESpDataProcessor::correctDispersion(const Base::ESpESCAScanParameters& record, CountedValues& values)
{
    // The merged curve is built in a separate object, because an exception on the way must leave
    // the caller's values intact.
    CountedValues merged;
    correctDispersionAndMerge(record, values.values, merged.values);
    values.swap(merged);
}

// Channel order

void ESpDataProcessor::createChannelSortMap(int channelCount)
{
    // Maps each position to the received index of its channel. Must run before sortData with the
    // same channel count; a count below 1 leaves the map empty, which sortData refuses.
    _channelSortMap.clear();
    if (channelCount > 0) {
        requireWithinCapacity(channelCount, L"channel sort map");
    }
    for (int r = 0; r < channelCount; ++r) {
        _channelSortMap[static_cast<int>(
            getCentreOrderPosition(static_cast<size_t>(r), static_cast<size_t>(channelCount)))] = r;
    }
}

void ESpDataProcessor::sortData(const std::vector<double>& in, std::vector<double>& out) const
{
    // Without input there is nothing to sort: out keeps its contents, and a missing sort map is
    // not reported.
    if (in.empty()) {
        return;
    }
    if (_channelSortMap.empty()) {
        PLUGIN_BRICKLET_PROC_ERROR(L"The channel sort map is empty, please execute 'createChannelSortMap' before "
                                   L"calling sortData.",
                                   L"Data flow mismatch error.");
    }
    // Flattened once so that the inner loop does without map look-ups. This relies on the map
    // giving its entries by ascending position, from 0 without gaps.
    std::vector<size_t> received;
    received.reserve(_channelSortMap.size());
    for (const auto& entry : _channelSortMap) {
        received.push_back(static_cast<size_t>(entry.second));
    }
    // The two lists must be different objects: values are read from in after earlier places of the
    // same block were written to out. With 4 channels and 10 values, 8 are sorted and the last 2
    // copied.
    const size_t m = received.size();
    out.resize(in.size());
    // An incomplete last block has no channel order: it stays as it is.
    const size_t whole = in.size() - in.size() % m;
    for (size_t block = 0; block < whole; block += m) {
        for (size_t j = 0; j < m; ++j) {
            out[block + j] = in[block + received[j]];
        }
    }
    std::copy(in.begin() + static_cast<std::ptrdiff_t>(whole), in.end(),
              out.begin() + static_cast<std::ptrdiff_t>(whole));
}

void sortResultByChannel(std::vector<double>& values, int channelCount)
{
    if (channelCount < 1) {
        PLUGIN_BRICKLET_PROC_ERROR(invalidChannelCountText, invalidChannelCountText);
    }
    const size_t c = static_cast<size_t>(channelCount);
    // A single block of exactly this length is rearranged directly, without an index table.
    if (c == values.size()) {
        reorderFromCentre(values);
        return;
    }
    if (c > values.size()) {
        return;  // no whole block
    }
    // Turns the order round: getCentreOrderPosition tells where received channel r belongs, while
    // the loop below needs to know which received channel supplies position j.
    std::vector<size_t> received(c);
    for (size_t r = 0; r < c; ++r) {
        received[getCentreOrderPosition(r, c)] = r;
    }
    const size_t whole = values.size() - values.size() % c;
    // Sorting happens in place, so each block is collected here first; writing straight back would
    // overwrite values still to be read.
    std::vector<double> block(c);
    for (size_t start = 0; start < whole; start += c) {
        for (size_t j = 0; j < c; ++j) {
            block[j] = values[start + received[j]];
        }
        std::copy(block.begin(), block.end(), values.begin() + static_cast<std::ptrdiff_t>(start));
    }
}

// Results

std::pair<bool, int> ESpDataProcessor::calculateResult(int set, unsigned kind)
{
    // The pair tells whether a result was produced and from how many measurements its peak or
    // background part was taken: 2 where two backgrounds were interpolated, otherwise 1. On
    // {false, 0}, also given for an unknown kind, _result is not a result of this call.
    switch (kind) {
    case Peak: return calculatePeak(set);
    case Background: return calculateBackground(set);
    case Background1: return calculateBackground1(set);
    case Background2: return calculateBackground2(set);
    case PeakMinusBackground: return calculatePeakMinusBackground(set);
    case RelativePeak: return calculateRelativePeak(set);
    case PeakContrast: return calculatePeakContrast(set);
    default: return {false, 0};
    }
}

std::pair<bool, int> ESpDataProcessor::calculatePeak(int set)
{
    // The record is copied, so later changes to _result do not reach the measured data.
    const CountedValues& peak = getEnergyTypeData(set, ESpData::Peak);
    if (peak.count <= 0) {
        return {false, 0};
    }
    _result = peak;
    return {true, 1};
}

std::pair<bool, int> ESpDataProcessor::calculateBackground(int set)
{
    return combineBackgrounds(set, _result);
}

std::pair<bool, int> ESpDataProcessor::calculateBackground1(int set)
{
    // The flag is tested before the record is requested, as a container need not have a record for
    // a background that was not measured.
    if (!isFlagSet(_demScanParameters._background1Enabled, set)) {
        return {false, 0};
    }
    const CountedValues& background = getEnergyTypeData(set, ESpData::Background1);
    if (background.count <= 0) {
        return {false, 0};
    }
    _result = background;
    return {true, 1};
}

std::pair<bool, int> ESpDataProcessor::calculateBackground2(int set)
{
    // A set measures background 2 only beside background 1: the containers keep no background-2
    // record otherwise, and asking for one would fail the whole bricklet instead of this kind.
    if (!isFlagSet(_demScanParameters._background1Enabled, set) ||
        !isFlagSet(_demScanParameters._background2Enabled, set)) {
        return {false, 0};
    }
    const CountedValues& background = getEnergyTypeData(set, ESpData::Background2);
    if (background.values.empty()) {
        return {false, 0};
    }
    _result = background;
    return {true, 1};
}

std::pair<bool, int> ESpDataProcessor::calculatePeakMinusBackground(int set)
{
    return combineWithBackground(set, PeakMinusBackground);
}

std::pair<bool, int> ESpDataProcessor::calculateRelativePeak(int set)
{
    return combineWithBackground(set, RelativePeak);
}

std::pair<bool, int> ESpDataProcessor::calculatePeakContrast(int set)
{
    return combineWithBackground(set, PeakContrast);
}

std::pair<bool, int> ESpDataProcessor::combineWithBackground(int set, unsigned kind)
{
    const CountedValues& peak = getEnergyTypeData(set, ESpData::Peak);
    if (peak.values.empty()) {
        return {false, 0};
    }
    // The pointer may lead to m_background, which the next call overwrites, so it is used up
    // within this method.
    const std::pair<const CountedValues*, int> found = findBackground(set, m_background);
    if (found.first == nullptr) {
        return {false, 0};
    }
    const CountedValues& background = *found.first;
    if (peak.values.size() != background.values.size()) {
        PLUGIN_REPORTED_ERROR(BrickletProcException, Base::String(L"Peak and background data differ in length."));
    }
    // Every check has passed: the result is written in place, reusing its storage.
    const size_t size = background.values.size();
    // The smaller count decides, limited to the length of the lists so that the loops stay inside
    // them. Readers of the result must go by count: places from k on are not written here.
    const size_t k =
        static_cast<size_t>(std::clamp<int64_t>(std::min(peak.count, background.count), 0, static_cast<int64_t>(size)));
    _result.values.resize(size);
    const double* p = peak.values.data();
    const double* b = background.values.data();
    double* r = _result.values.data();
    // With peak 150 and background 100 the three kinds give 50, 50 / 100 = 0.5 and 50 / 250 = 0.2.
    // A divisor of practically zero gives 0 instead of an infinite or undefined value.
    switch (kind) {
    case PeakMinusBackground:
        for (size_t i = 0; i < k; ++i) {
            r[i] = p[i] - b[i];
        }
        break;
    case RelativePeak:
        for (size_t i = 0; i < k; ++i) {
            r[i] = isAlmostZero(b[i]) ? 0.0 : (p[i] - b[i]) / b[i];
        }
        break;
    default:
        for (size_t i = 0; i < k; ++i) {
            const double sum = p[i] + b[i];
            r[i] = isAlmostZero(sum) ? 0.0 : (p[i] - b[i]) / sum;
        }
        break;
    }
    _result.count = static_cast<int>(k);
    return {true, found.second};
}

double interpolateBackground(double x, double x1, double x2, double y1, double y2)
{
    // One product detects both special cases, as it vanishes when x1 equals x2 or x equals x1; the
    // second test tells them apart. In the normal case x = 105 between 100 and 110 with
    // backgrounds 40 and 60 gives 40 + 5 * 20 / 10 = 50.
    if (!Base::Math::equal((x2 - x1) * (x - x1), 0.0, Base::Math::EPSILON_D)) {
        return y1 + (x - x1) * (y2 - y1) / (x2 - x1);
    }
    if (Base::Math::equal(x1, x2, Base::Math::EPSILON_D)) {
        return (y1 + y2) / 2.0;
    }
    return y1;
}

std::pair<bool, int> ESpDataProcessor::combineBackgrounds(int set, CountedValues& out)
{
    const std::pair<const CountedValues*, int> found = findBackground(set, m_background);
    if (found.first == nullptr) {
        return {false, 0};
    }
    // An interpolated background is handed over by swapping, which saves a copy and leaves the old
    // storage of out for the next call. A measured one belongs to its container and has to be
    // copied.
    if (found.first == &m_background) {
        out.swap(m_background);
    } else {
        out = *found.first;
    }
    return {true, found.second};
}

std::pair<const CountedValues*, int> ESpDataProcessor::findBackground(int set, CountedValues& scratch)
{
    const Base::ESpDEMScanParameters& sets = _demScanParameters;
    // Background 1 is the condition for any background. Depending on the data, the result points
    // to the measured record or to scratch, with the number of backgrounds used, or to nothing. A
    // pointer to scratch holds until scratch is next filled.
    if (!isFlagSet(sets._background1Enabled, set)) {
        return {nullptr, 0};
    }
    const CountedValues& first = getEnergyTypeData(set, ESpData::Background1);
    if (first.count <= 0) {
        return {nullptr, 0};
    }
    const CountedValues* second = nullptr;
    if (isFlagSet(sets._background2Enabled, set)) {
        second = &getEnergyTypeData(set, ESpData::Background2);
        // An enabled second background without data is treated as not measured, so background 1 is
        // used alone.
        if (second->count <= 0) {
            second = nullptr;
        }
    }
    if (second == nullptr) {
        return {&first, 1};
    }
    const size_t index = static_cast<size_t>(set);
    // Interpolation needs the three energies of the set. If a list is too short the background is
    // reported as missing, rather than falling back to background 1.
    if (index >= sets._peakEnergies.size() || index >= sets._background1Energies.size() ||
        index >= sets._background2Energies.size()) {
        return {nullptr, 0};
    }
    const double peakEnergy = sets._peakEnergies[index];
    const double energy1 = sets._background1Energies[index];
    const double energy2 = sets._background2Energies[index];
    // Limits the loops to values both records really have. Both counts are known to be positive
    // here, so the casts do not wrap.
    const size_t k = std::min({first.values.size(), static_cast<size_t>(first.count),
                               static_cast<size_t>(second->count), second->values.size()});
    const size_t size = second->values.size();
    scratch.values.resize(size);
    double* const out = scratch.values.data();
    const double* const y1 = first.values.data();
    const double* const y2 = second->values.data();
    // interpolateBackground for every pixel: which of its cases applies depends on the set's
    // energies alone, so it is chosen once and each case's loop computes as the function does.
    const double dx = peakEnergy - energy1;
    const double span = energy2 - energy1;
    // Same tests in the same order as in interpolateBackground; a change to one must be made in
    // the other.
    if (!Base::Math::equal(span * dx, 0.0, Base::Math::EPSILON_D)) {
        for (size_t i = 0; i < k; ++i) {
            out[i] = y1[i] + dx * (y2[i] - y1[i]) / span;
        }
    } else if (Base::Math::equal(energy1, energy2, Base::Math::EPSILON_D)) {
        for (size_t i = 0; i < k; ++i) {
            out[i] = (y1[i] + y2[i]) / 2.0;
        }
    } else {
        std::copy_n(y1, k, out);
    }
    // Scratch is reused between sets, so places without a computed value would otherwise still
    // show an earlier set's background.
    std::fill(out + k, out + size, 0.0);
    scratch.count = static_cast<int>(k);
    return {&scratch, 2};
}

bool ESpDataProcessor::isSetEnabled(int set)
{
    return set >= 0 && set < getDetectorChannelCount() && isFlagSet(_demScanParameters._setEnabled, set);
}

bool ESpDataProcessor::isPointIndexValid(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < _demScanParameters._pointEntries.size();
}

void ESpDataProcessor::replaceZeroValues(std::vector<double>& values)
{
    // Exact zeros are replaced by the smallest value that is not almost zero: {0, 3, 0, 1.5}
    // becomes {1.5, 3, 1.5, 1.5}. Negative values take part, so {0, -2, 5} becomes {-2, -2, 5}.
    if (std::find(values.begin(), values.end(), 0.0) == values.end()) {
        return;
    }
    // The first of the sorted values that is not almost zero: the smallest such value (values that
    // are not numbers have no place in that order).
    bool found = false;
    double replacement = 0.0;
    for (const double value : values) {
        if (!std::isnan(value) && !Base::isAlmostEqual(value, 0.0, 4) && (!found || value < replacement)) {
            replacement = value;
            found = true;
        }
    }
    // A list with nothing but zeros, near zeros or undefined values offers no replacement and is
    // left unchanged.
    if (!found) {
        return;
    }
    for (double& value : values) {
        if (value == 0.0) {
            value = replacement;
        }
    }
}

int ESpDataProcessor::getOutputPointCount() const
{
    const AxisEntry* channels = _axisInfo.getChannelNumberAxis();
    const AxisEntry* energyIndex = _axisInfo.getEnergyIndexAxis();
    // With at most one energy step nothing is stitched together, so the output has one point per
    // channel; -1 says that the number cannot be told.
    if (energyIndex == nullptr || energyIndex->descriptor.valueCount <= 1) {
        return channels == nullptr ? -1 : channels->descriptor.valueCount;
    }
    // These three are sought on the energy-index axis alone, not through getParameterValue. Start
    // and end energies may have been put there by completeAxisParameters, which therefore belongs
    // before this call.
    const AxisParameters& parameters = energyIndex->parameters;
    const auto start = parameters.find(L"Start_Energy");
    const auto end = parameters.find(L"End_Energy");
    const auto transmission = parameters.find(L"Transmission_Value");
    const std::vector<double>& factors = _channelCorrections._dispersionFactors;
    if (start == parameters.end() || end == parameters.end() || transmission == parameters.end() ||
        channels == nullptr || factors.empty()) {
        return -1;
    }
    // The smallest and largest factor describe how far the detector reaches to either side, which
    // together with the energies determines the length of the stitched curve.
    const auto range = std::minmax_element(factors.begin(), factors.end());
    const uint32_t size = Base::StitchDataMerger::getOutputBufferSize(
        toNumber(transmission->second.value), toNumber(start->second.value), toNumber(end->second.value), *range.first,
        *range.second, static_cast<uint32_t>(std::max(channels->descriptor.valueCount, 0)));
    return static_cast<int>(size);
}

// The detector window

DetectorWindow fitDetectorWindow(std::vector<double> dispersionFactors, std::vector<bool> channelEnabled,
                                 double energyOffset, double energyScale)
{
    if (dispersionFactors.size() != channelEnabled.size()) {
        throwReportedBaseError(L"Vector sizes do not match. ", L"Vector sizes do not match. ", __LINE__, __FILE__);
    }
    DetectorWindow window;
    const size_t n = dispersionFactors.size();
    // Of 128 channels, positions 20 to 107 take part in the fit; for other sizes all positions do.
    const size_t margin = n == 128 ? 20 : 0;
    reorderFromCentre(dispersionFactors);
    std::vector<double> x;
    std::vector<double> y;
    for (size_t i = margin; i + margin < n; ++i) {
        // The flags in received order, paired with the factors in position order.
        if (channelEnabled[i]) {
            x.push_back(static_cast<double>(i));
            y.push_back(dispersionFactors[i]);
        }
    }
    // One point or none defines no line. Constant and slope then stay 0, and both energies
    // computed at the end equal energyOffset.
    if (x.size() >= 2) {
        // This pair is (constant, slope), the reverse of what fitChannelLine returns in
        // readDispersionFactors.
        const std::pair<double, double> line = Base::Regression::linearRegression(x, y);  // (constant, slope)
        window._lineConstant = line.first;
        window._slope = line.second;
    }
    // Has to follow the fit, which needs the flags in received order, and precede the search for
    // the outermost enabled positions.
    reorderFromCentre(channelEnabled);
    for (size_t i = 0; i < n; ++i) {
        if (channelEnabled[i]) {
            if (window._firstChannel < 0) {
                window._firstChannel = static_cast<int>(i);
            }
            window._lastChannel = static_cast<int>(i);
        }
    }
    // With constant -2, slope 0.5, enabled positions 0 to 8, scale 10 and offset 1000 the window
    // runs from 980 to 1020. If no channel is enabled, both channel numbers stay -1.
    window._firstEnergy = (window._lineConstant + window._slope * window._firstChannel) * energyScale + energyOffset;
    window._lastEnergy = (window._lineConstant + window._slope * window._lastChannel) * energyScale + energyOffset;
    return window;
}

}  // namespace PlugIn

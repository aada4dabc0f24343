#ifndef PLUGINUTILITIES_COUNTEDVALUES_H
#define PLUGINUTILITIES_COUNTEDVALUES_H

#include <cstddef>
#include <utility>
#include <vector>

namespace PlugIn {

// A spectrum or an image as processors and exporters pass it: the first count values are valid.
struct CountedValues {
    std::vector<double> values;
    int count = 0;

    CountedValues() = default;
    explicit CountedValues(size_t size) : values(size, 0.0) { }

    void swap(CountedValues& other)
    {
        values.swap(other.values);
        std::swap(count, other.count);
    }
};

}  // namespace PlugIn

#endif

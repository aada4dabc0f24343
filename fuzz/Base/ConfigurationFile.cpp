// The product's ".cfg" file from outside: reading never fails for a readable file, and the getters
// never throw. After sync, the file reads back to the same value for every key whose value the
// written form "key = value" can carry (the format trims blanks around a value and removes one
// pair of enclosing quotes, which are not written back).
#include "FuzzSupport.h"

#include "Base/Config/FileConfiguration.h"
#include "Base/Core/Exception.h"

#include <vector>

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The keys the file may hold: the text before the first "=" of each line, without blanks around.
std::vector<Base::String> candidateKeys(const uint8_t* data, size_t size)
{
    std::vector<Base::String> keys;
    Base::String line;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != '\n') {
            line += static_cast<wchar_t>(data[i]);
            continue;
        }
        const size_t equals = line.find(L'=');
        if (equals != Base::String::npos) {
            size_t first = 0;
            size_t last = equals;
            while (first < last && isBlank(line[first])) {
                ++first;
            }
            while (last > first && isBlank(line[last - 1])) {
                --last;
            }
            keys.emplace_back(line.substr(first, last - first));
        }
        line.clear();
    }
    return keys;
}

bool survivesWriting(const Base::String& value)
{
    if (value.empty()) {
        return true;
    }
    const bool quoted = value.size() >= 2 && value.front() == L'"' && value.back() == L'"';
    return !quoted && !isBlank(value.front()) && !isBlank(value.back());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Base::String path(Fuzz::writeFile("Kestrelle.cfg", data, size).string(), false);
    const std::vector<Base::String> keys = candidateKeys(data, size);
    std::vector<Base::String> values(keys.size());
    std::vector<bool> held(keys.size(), false);
    try {
        Base::FileConfiguration configuration(path);
        for (size_t k = 0; k < keys.size(); ++k) {
            bool found = false;
            values[k] = configuration.getStringValue(keys[k], &found, L"");
            held[k] = found;
            configuration.getBoolValue(keys[k], &found, false);
            configuration.getIntegerValue(keys[k], &found, 0);
            configuration.getDoubleValue(keys[k], &found, 0.0);
            configuration.getStringList(keys[k], L';', &found, L"");
        }
        configuration.sync();
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a readable, writable file is read and written", Base::String(path), exception.getMessage());
    }
    try {
        Base::FileConfiguration again(path);
        for (size_t k = 0; k < keys.size(); ++k) {
            if (!held[k] || !survivesWriting(values[k])) {
                continue;
            }
            bool found = false;
            const Base::String value = again.getStringValue(keys[k], &found, L"");
            if (!found || value != values[k]) {
                Fuzz::fail("a written file reads back to the same values", keys[k] + L" = " + values[k], value);
            }
        }
    } catch (const Base::Exception& exception) {
        Fuzz::fail("a written file reads again", Base::String(path), exception.getMessage());
    }
    return 0;
}

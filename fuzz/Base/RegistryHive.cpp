// A registry hive file from outside: reading never fails, whatever the file holds. When the hive
// can be changed, a change writes the whole hive, and every key the file names reads back with
// the same values in the same order.
#include "FuzzSupport.h"

#include "Base/Config/RegistryStore.h"

#include <cstring>
#include <vector>

namespace {

using Base::RegistryStore;

struct ValueRecord {
    std::wstring name;
    uint32_t type;
    std::vector<unsigned char> data;

    bool operator==(const ValueRecord& other) const
    {
        return name == other.name && type == other.type && data == other.data;
    }
};

// The key paths that the file's section lines name, at most a few dozen.
std::vector<Base::String> candidatePaths(const uint8_t* data, size_t size)
{
    std::vector<Base::String> paths;
    std::string line;
    for (size_t i = 0; i <= size && paths.size() < 40; ++i) {
        if (i < size && data[i] != '\n') {
            line += static_cast<char>(data[i]);
            continue;
        }
        const size_t close = line.rfind(']');
        if (!line.empty() && line[0] == '[' && close != std::string::npos) {
            paths.emplace_back(line.substr(1, close - 1), false);
        }
        line.clear();
    }
    return paths;
}

// Every value of the key, in order; empty when the key cannot be opened.
std::vector<ValueRecord> readKey(const Base::String& path)
{
    RegistryStore& store = RegistryStore::getInstance();
    std::vector<ValueRecord> values;
    RegistryStore::Key key = nullptr;
    if (store.openKey(RegistryStore::getRootKey(RegistryStore::CurrentUserHive), path, false, &key) !=
        RegistryStore::Success) {
        return values;
    }
    // One buffer for every name: filling 64 KiB for each value was most of an input's time.
    std::vector<wchar_t> name(16384, L'\0');
    for (uint32_t index = 0; index < 100000; ++index) {
        uint32_t length = static_cast<uint32_t>(name.size());
        const long found = store.enumValue(key, index, name.data(), &length);
        if (found == RegistryStore::NoMoreItems) {
            break;
        }
        if (found != RegistryStore::Success || length >= name.size()) {
            Fuzz::fail("every value of a key can be listed", path);
        }
        ValueRecord value{std::wstring(name.data(), length), 0, {}};
        uint32_t bytes = 0;
        if (store.queryValue(key, value.name, &value.type, nullptr, &bytes) != RegistryStore::Success) {
            Fuzz::fail("a listed value can be queried", path, value.name);
        }
        value.data.resize(bytes);
        if (bytes != 0 &&
            store.queryValue(key, value.name, &value.type, value.data.data(), &bytes) != RegistryStore::Success) {
            Fuzz::fail("a listed value can be read", path, value.name);
        }
        values.push_back(std::move(value));
    }
    store.closeKey(key);
    return values;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RegistryStore& store = RegistryStore::getInstance();
    const Base::String file(Fuzz::writeFile("CurrentUser.hive", data, size).string(), false);
    store.setHiveFile(RegistryStore::CurrentUserHive, file);

    std::vector<Base::String> paths = candidatePaths(data, size);
    paths.emplace_back(L"");
    std::vector<std::vector<ValueRecord>> before;
    for (const Base::String& path : paths) {
        before.push_back(readKey(path));
    }

    // A change writes the whole hive; a file that is not understood refuses every change.
    RegistryStore::Key key = nullptr;
    if (store.createKey(RegistryStore::getRootKey(RegistryStore::CurrentUserHive), L"Fuzz Written", &key) !=
        RegistryStore::Success) {
        return 0;
    }
    const uint32_t number = 1;
    const long written = store.setValue(key, L"Marker", RegistryStore::NumberValue, &number, sizeof number);
    store.closeKey(key);
    if (written != RegistryStore::Success) {
        return 0;
    }
    store.setHiveFile(RegistryStore::CurrentUserHive, file);
    for (size_t p = 0; p < paths.size(); ++p) {
        const std::vector<Base::String> names = paths[p].tokenize(L'\\', false);
        if (names.size() == 1 && names[0].toUpper() == L"FUZZ WRITTEN") {
            continue;  // the key that the change went to
        }
        if (readKey(paths[p]) != before[p]) {
            Fuzz::fail("a written hive reads back to the same values", paths[p]);
        }
    }
    return 0;
}

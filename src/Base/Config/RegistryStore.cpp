#include "Base/Config/RegistryStore.h"

#include "Base/Config/VersionInfo.h"
#include "Base/Files/FileReplacement.h"
#include "Platform/Module/Folders.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

namespace Base {

namespace {

// The hive files are outside input: everything read from them is bounded.
constexpr std::uintmax_t maxHiveFileSize = 16u * 1024u * 1024u;
constexpr size_t maxKeyDepth = 512;
constexpr size_t maxKeyNameLength = 255;
constexpr size_t maxValueNameLength = 16383;
constexpr uint32_t maxValueSize = 1024u * 1024u;
const char* const fileMagic = "KestrelleRegistry 1";

struct HiveValue {
    String name;
    uint32_t type = 0;
    std::vector<unsigned char> data;
};

struct Node {
    String name;
    std::vector<HiveValue> values;
    std::map<String, std::unique_ptr<Node>> children;  // by upper-case name
};

String foldCase(const String& name)
{
    return name.toUpper();
}

bool isValidCharacter(wchar_t c)
{
    const auto code = static_cast<uint32_t>(c);
    return code >= 0x20 && code != 0x7f && (code < 0xd800 || code > 0xdfff) && code <= 0x10ffff;
}

bool isValidKeyName(const String& name)
{
    return !name.empty() && name.size() <= maxKeyNameLength &&
        std::all_of(name.begin(), name.end(), [](wchar_t c) { return c != L'\\' && isValidCharacter(c); });
}

HiveValue* findValue(Node& node, const String& name)
{
    const String folded = foldCase(name);
    for (HiveValue& value : node.values) {
        if (foldCase(value.name) == folded) {
            return &value;
        }
    }
    return nullptr;
}

// --- file form -------------------------------------------------------------------------

void appendEscaped(std::wstring& out, const std::wstring& text)
{
    for (wchar_t c : text) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L'"': out += L"\\\""; break;
        case L'\0': out += L"\\0"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L'\t': out += L"\\t"; break;
        default:
            if (isValidCharacter(c)) {
                out += c;
            } else {
                wchar_t code[12];
                std::swprintf(code, 12, L"\\U%08X", static_cast<unsigned>(static_cast<uint32_t>(c)));
                out += code;
            }
        }
    }
}

bool parseQuoted(const std::wstring& line, size_t& pos, std::wstring& out)
{
    if (pos >= line.size() || line[pos] != L'"') {
        return false;
    }
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        const wchar_t c = line[pos];
        if (c == L'"') {
            ++pos;
            return true;
        }
        if (c != L'\\') {
            out += c;
            continue;
        }
        if (++pos >= line.size()) {
            return false;
        }
        switch (line[pos]) {
        case L'\\': out += L'\\'; break;
        case L'"': out += L'"'; break;
        case L'0': out += L'\0'; break;
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        case L't': out += L'\t'; break;
        case L'U': {
            if (pos + 8 >= line.size()) {
                return false;
            }
            const std::string digits = String(line.substr(pos + 1, 8)).getString(true);
            uint32_t code = 0;
            const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), code, 16);
            if (parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size()) {
                return false;
            }
            out += static_cast<wchar_t>(code);
            pos += 8;
            break;
        }
        default: return false;
        }
    }
    return false;
}

std::vector<unsigned char> toBytes(const std::wstring& text)
{
    std::vector<unsigned char> bytes((text.size() + 1) * sizeof(wchar_t), 0);
    std::memcpy(bytes.data(), text.c_str(), bytes.size());
    return bytes;
}

bool isTerminatedText(const HiveValue& value)
{
    if (value.data.empty() || value.data.size() % sizeof(wchar_t) != 0) {
        return false;
    }
    wchar_t last = 0;
    std::memcpy(&last, value.data.data() + value.data.size() - sizeof(wchar_t), sizeof(wchar_t));
    return last == L'\0';
}

std::wstring formatValue(const HiveValue& value)
{
    std::wstring line = L"\"";
    appendEscaped(line, value.name);
    line += L"\"=";
    if (value.type == RegistryStore::NumberValue && value.data.size() == sizeof(uint32_t)) {
        uint32_t number = 0;
        std::memcpy(&number, value.data.data(), sizeof number);
        line += L"dword:" + std::to_wstring(number);
    } else if ((value.type == RegistryStore::StringValue || value.type == RegistryStore::MultiStringValue) &&
               isTerminatedText(value)) {
        std::wstring text(value.data.size() / sizeof(wchar_t) - 1, L'\0');
        std::memcpy(text.data(), value.data.data(), text.size() * sizeof(wchar_t));
        line += value.type == RegistryStore::StringValue ? L"sz:\"" : L"multi_sz:\"";
        appendEscaped(line, text);
        line += L'"';
    } else {
        line += L"hex(" + std::to_wstring(value.type) + L"):";
        wchar_t byte[4];
        for (size_t i = 0; i < value.data.size(); ++i) {
            std::swprintf(byte, 4, i == 0 ? L"%02x" : L",%02x", static_cast<unsigned>(value.data[i]));
            line += byte;
        }
    }
    return line;
}

bool parseNumber(const std::wstring& text, uint32_t& number, int base)
{
    if (text.empty() || text.size() > 16) {
        return false;
    }
    const std::string digits = String(text).getString(true);
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
    return parsed.ec == std::errc() && parsed.ptr == digits.data() + digits.size();
}

bool parseValue(const std::wstring& line, HiveValue& value)
{
    size_t pos = 0;
    std::wstring name;
    if (!parseQuoted(line, pos, name) || name.size() > maxValueNameLength || pos >= line.size() || line[pos] != L'=') {
        return false;
    }
    value.name = name;
    const size_t colon = line.find(L':', ++pos);
    if (colon == std::wstring::npos) {
        return false;
    }
    const std::wstring kind = line.substr(pos, colon - pos);
    pos = colon + 1;
    if (kind == L"dword") {
        uint32_t number = 0;
        if (!parseNumber(line.substr(pos), number, 10)) {
            return false;
        }
        value.type = RegistryStore::NumberValue;
        value.data.resize(sizeof number);
        std::memcpy(value.data.data(), &number, sizeof number);
        return true;
    }
    if (kind == L"sz" || kind == L"multi_sz") {
        std::wstring text;
        if (!parseQuoted(line, pos, text) || pos != line.size() || (text.size() + 1) * sizeof(wchar_t) > maxValueSize) {
            return false;
        }
        value.type = kind == L"sz" ? RegistryStore::StringValue : RegistryStore::MultiStringValue;
        value.data = toBytes(text);
        return true;
    }
    if (kind.size() > 5 && kind.compare(0, 4, L"hex(") == 0 && kind.back() == L')') {
        if (!parseNumber(kind.substr(4, kind.size() - 5), value.type, 10)) {
            return false;
        }
        const std::wstring bytes = line.substr(pos);
        if (bytes.size() > 3 * static_cast<size_t>(maxValueSize)) {
            return false;
        }
        value.data.clear();
        for (const String& byte : String(bytes).tokenize(L',', true)) {
            uint32_t number = 0;
            if (byte.size() != 2 || !parseNumber(byte, number, 16)) {
                return false;
            }
            value.data.push_back(static_cast<unsigned char>(number));
        }
        return true;
    }
    return false;
}

void writeNode(std::ostream& out, const Node& node, const std::wstring& path)
{
    out << String(L"[" + path + L"]").getString(false) << '\n';
    for (const HiveValue& value : node.values) {
        out << String(formatValue(value)).getString(false) << '\n';
    }
    for (const auto& child : node.children) {
        std::wstring childPath = path;
        if (!childPath.empty()) {
            childPath += L'\\';
        }
        childPath += child.second->name;
        writeNode(out, *child.second, childPath);
    }
}

struct FileStamp {
    int64_t time = -1;
    int64_t size = -1;
    uint64_t inode = 0;

    bool operator==(const FileStamp& other) const
    {
        return time == other.time && size == other.size && inode == other.inode;
    }
};

FileStamp getStamp(const String& file)
{
    FileStamp stamp;
    struct stat info { };
    if (::stat(file.getString(false).c_str(), &info) == 0) {
        stamp.time = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        stamp.size = static_cast<int64_t>(info.st_size);
        stamp.inode = static_cast<uint64_t>(info.st_ino);
    }
    return stamp;
}

// A hive may be changed when its file, or the nearest folder that exists on the way to it,
// may be written.
bool canWrite(const String& file)
{
    namespace fs = std::filesystem;
    const fs::path path(file.getString(false));
    std::error_code error;
    if (fs::exists(path, error)) {
        return ::access(path.c_str(), W_OK) == 0 && ::access(path.parent_path().c_str(), W_OK) == 0;
    }
    for (fs::path folder = path.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (fs::exists(folder, error)) {
            return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK) == 0;
        }
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return false;
}

// The current user's hive lives with the product's settings in the user's application-data
// folder, the local machine's below the installation folder. Without a version record or an
// installation folder the hive has no place and holds nothing.
String getDefaultHiveFile(RegistryStore::Hive hive)
{
    if (hive == RegistryStore::LocalMachineHive) {
        const String installation(getApplicationContainerPath());
        return installation.empty() ? String() : installation + L"/Registry/LocalMachine.hive";
    }
    const String folder(getUserSupportFolderPath());
    if (folder.empty()) {
        return String();
    }
    try {
        const LocalVersionInfo& version = LocalVersionInfo::getInstance();
        return folder + L"/" + version.getCompanyName() + L"/" + version.getProductName() + L"/CurrentUser.hive";
    } catch (const Exception&) {
        return String();
    }
}

// Several processes share a hive: each change re-reads the file, changes it and writes it
// back while it holds the lock file beside the hive exclusively, so that no change of
// another process is lost in between. Readers need no lock: the file is replaced whole.
class HiveLock {
public:
    explicit HiveLock(const String& hiveFile)
    {
        const std::string lockFile = hiveFile.getString(false) + ".lock";
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(lockFile).parent_path(), error);
        m_fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) {
            m_error = errno;
            return;
        }
        while (::flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                m_error = errno;
                ::close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~HiveLock()
    {
        if (m_fd >= 0) {
            ::close(m_fd);  // releases the lock
        }
    }
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    bool isHeld() const { return m_fd >= 0; }
    int getError() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

long toResult(int error)
{
    return error == EACCES || error == EPERM || error == EROFS ? RegistryStore::AccessDenied : RegistryStore::IOFailed;
}

}  // namespace

struct RegistryStore::KeyHandle {
    int hive;
    std::vector<String> path;  // upper-case names from the root
    bool writeAccess;
};

class RegistryStore::Impl {
public:
    struct HiveState {
        String file;
        bool forcedReadOnly = false;
        bool located = false;
        bool loaded = false;
        bool writable = false;
        Node root;
        FileStamp stamp;
    };

    std::mutex mutex;
    HiveState hives[2];
    std::set<Key> openKeys;

    long resolve(Key key, HiveState*& state, Node*& node);
    // As resolve, but for a change: a writable hive's lock is taken and its file read afresh
    // before the key's node is looked up.
    long beginChange(Key key, std::unique_ptr<HiveLock>& lock, HiveState*& state, Node*& node);
    bool isValid(Key key) const;
    void locate(HiveState& state, int hive);
    void refresh(HiveState& state, int hive);
    void load(HiveState& state);
    long save(HiveState& state);
    long commit(HiveState& state);
};

namespace {
RegistryStore::KeyHandle rootKeys[2] = {{0, {}, true}, {1, {}, true}};
}

bool RegistryStore::Impl::isValid(Key key) const
{
    return key == &rootKeys[0] || key == &rootKeys[1] || openKeys.count(key) != 0;
}

long RegistryStore::Impl::resolve(Key key, HiveState*& state, Node*& node)
{
    if (key == nullptr || !isValid(key)) {
        return InvalidHandle;
    }
    state = &hives[key->hive];
    refresh(*state, key->hive);
    node = &state->root;
    for (const String& name : key->path) {
        const auto child = node->children.find(name);
        if (child == node->children.end()) {
            return KeyDeleted;
        }
        node = child->second.get();
    }
    return Success;
}

long RegistryStore::Impl::beginChange(Key key, std::unique_ptr<HiveLock>& lock, HiveState*& state, Node*& node)
{
    if (key == nullptr || !isValid(key)) {
        return InvalidHandle;
    }
    HiveState& hive = hives[key->hive];
    locate(hive, key->hive);
    if (hive.writable) {
        lock = std::make_unique<HiveLock>(hive.file);
        if (!lock->isHeld()) {
            return toResult(lock->getError());
        }
        // The stamp of the file cannot tell every change of another process (a new file may
        // get the old one's inode, size and time): under the lock the file is read whatever
        // it says.
        load(hive);
    }
    return resolve(key, state, node);
}

void RegistryStore::Impl::locate(HiveState& state, int hive)
{
    if (!state.located) {
        if (state.file.empty()) {
            state.file = getDefaultHiveFile(static_cast<Hive>(hive));
        }
        state.writable = !state.forcedReadOnly && !state.file.empty() && canWrite(state.file);
        state.located = true;
        state.loaded = false;
    }
}

void RegistryStore::Impl::refresh(HiveState& state, int hive)
{
    locate(state, hive);
    if (state.file.empty()) {
        state.loaded = true;
        return;
    }
    if (!state.loaded || !(getStamp(state.file) == state.stamp)) {
        load(state);
    }
}

void RegistryStore::Impl::load(HiveState& state)
{
    namespace fs = std::filesystem;
    state.root = Node();
    state.loaded = true;
    state.stamp = getStamp(state.file);
    const fs::path path(state.file.getString(false));
    std::error_code error;
    if (!fs::exists(path, error)) {
        return;
    }
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size == 0) {
        return;
    }
    // Only a regular file is opened: opening a pipe in its place would wait for a writer forever.
    const bool readable = !error && size <= maxHiveFileSize && fs::is_regular_file(path, error) && !error;
    std::ifstream in;
    if (readable) {
        in.open(path, std::ios::binary);
    }
    std::string line;
    if (!readable || !in || !std::getline(in, line) || line.substr(0, std::strlen(fileMagic)) != fileMagic) {
        // Never replace a file that is not understood.
        state.writable = false;
        return;
    }
    Node* current = nullptr;
    std::map<std::pair<const Node*, String>, size_t> positions;  // of the values read so far
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.empty() || line[0] == ';') {
            continue;
        }
        const std::wstring text = String(line, false);
        if (text[0] == L'[') {
            const size_t close = text.rfind(L']');
            current = nullptr;
            if (close == std::wstring::npos) {
                continue;
            }
            const std::vector<String> names = String(text.substr(1, close - 1)).tokenize(L'\\', false);
            if (names.size() > maxKeyDepth ||
                !std::all_of(names.begin(), names.end(), [](const String& name) { return isValidKeyName(name); })) {
                continue;
            }
            current = &state.root;
            for (const String& name : names) {
                std::unique_ptr<Node>& child = current->children[foldCase(name)];
                if (!child) {
                    child = std::make_unique<Node>();
                    child->name = name;
                }
                current = child.get();
            }
        } else if (current != nullptr) {
            HiveValue value;
            if (!parseValue(text, value)) {
                continue;
            }
            // A name written twice keeps its first place and its last data.
            const auto known = positions.emplace(std::make_pair(current, foldCase(value.name)), current->values.size());
            if (known.second) {
                current->values.push_back(std::move(value));
            } else {
                current->values[known.first->second] = std::move(value);
            }
        }
    }
}

long RegistryStore::Impl::save(HiveState& state)
{
    std::ostringstream out;
    out << fileMagic << '\n';
    writeNode(out, state.root, std::wstring());
    // A file that load would refuse as too large would leave the whole hive unread at the next
    // use: the change that makes it so is refused instead.
    if (static_cast<std::uintmax_t>(out.tellp()) > maxHiveFileSize) {
        return IOFailed;
    }
    if (const int error = replaceFileContent(state.file.getString(false), out.str())) {
        return toResult(error);
    }
    state.stamp = getStamp(state.file);
    return Success;
}

long RegistryStore::Impl::commit(HiveState& state)
{
    const long result = save(state);
    if (result != Success) {
        // What is not on disk did not happen: go back to the file's content.
        load(state);
    }
    return result;
}

RegistryStore::RegistryStore() : m_impl(std::make_unique<Impl>())
{
}

RegistryStore::~RegistryStore() = default;

RegistryStore& RegistryStore::getInstance()
{
    // Never destroyed: other singletons may still close keys while the process ends.
    static RegistryStore* instance = new RegistryStore();
    return *instance;
}

RegistryStore::Key RegistryStore::getRootKey(Hive hive)
{
    return &rootKeys[hive == LocalMachineHive ? 1 : 0];
}

String RegistryStore::getErrorText(long code)
{
    switch (code) {
    case Success: return L"The operation completed successfully.";
    case NotFound: return L"The system cannot find the file specified.";
    case AccessDenied: return L"Access is denied.";
    case InvalidHandle: return L"The handle is invalid.";
    case InvalidParameter: return L"The parameter is incorrect.";
    case MoreData: return L"More data is available.";
    case NoMoreItems: return L"No more data is available.";
    case IOFailed:
        return L"An I/O operation initiated by the registry failed unrecoverably. The registry could not "
               L"read in, or write out, or flush, one of the files that contain the system's image of the "
               L"registry.";
    case KeyDeleted: return L"Illegal operation attempted on a registry key that has been marked for deletion.";
    default: return String();
    }
}

void RegistryStore::setHiveFile(Hive hive, const String& path, bool readOnly)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState& state = m_impl->hives[hive == LocalMachineHive ? 1 : 0];
    state = Impl::HiveState();
    state.file = path;
    state.forcedReadOnly = readOnly;
}

long RegistryStore::openKey(Key parent, const String& subKey, bool writeAccess, Key* result)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    if (result == nullptr) {
        return InvalidParameter;
    }
    if (const long error = m_impl->resolve(parent, state, node)) {
        return error;
    }
    std::vector<String> path = parent->path;
    for (const String& name : subKey.tokenize(L'\\', false)) {
        const auto child = node->children.find(foldCase(name));
        if (child == node->children.end()) {
            return NotFound;
        }
        node = child->second.get();
        path.push_back(child->first);
    }
    if (writeAccess && !state->writable) {
        return AccessDenied;
    }
    *result = new KeyHandle{parent->hive, std::move(path), writeAccess};
    m_impl->openKeys.insert(*result);
    return Success;
}

long RegistryStore::createKey(Key parent, const String& subKey, Key* result)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    if (result == nullptr) {
        return InvalidParameter;
    }
    if (const long error = m_impl->resolve(parent, state, node)) {
        return error;
    }
    if (!state->writable) {
        return AccessDenied;
    }
    const std::vector<String> names = subKey.tokenize(L'\\', false);
    if (parent->path.size() + names.size() > maxKeyDepth ||
        !std::all_of(names.begin(), names.end(), [](const String& name) { return isValidKeyName(name); })) {
        return InvalidParameter;
    }
    std::vector<String> path = parent->path;
    const Node* existing = node;
    for (const String& name : names) {
        path.push_back(foldCase(name));
        if (existing != nullptr) {
            const auto child = existing->children.find(path.back());
            existing = child == existing->children.end() ? nullptr : child->second.get();
        }
    }
    if (existing == nullptr) {
        std::unique_ptr<HiveLock> hiveLock;
        if (const long error = m_impl->beginChange(parent, hiveLock, state, node)) {
            return error;
        }
        if (!state->writable) {
            return AccessDenied;
        }
        bool created = false;
        for (const String& name : names) {
            std::unique_ptr<Node>& child = node->children[foldCase(name)];
            if (!child) {
                child = std::make_unique<Node>();
                child->name = name;
                created = true;
            }
            node = child.get();
        }
        if (created) {
            if (const long error = m_impl->commit(*state)) {
                return error;
            }
        }
    }
    *result = new KeyHandle{parent->hive, std::move(path), true};
    m_impl->openKeys.insert(*result);
    return Success;
}

long RegistryStore::closeKey(Key key)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    if (key == &rootKeys[0] || key == &rootKeys[1]) {
        return Success;
    }
    if (m_impl->openKeys.erase(key) == 0) {
        return InvalidHandle;
    }
    delete key;
    return Success;
}

long RegistryStore::queryValue(Key key, const String& name, uint32_t* type, void* data, uint32_t* size)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    if (const long error = m_impl->resolve(key, state, node)) {
        return error;
    }
    if (data != nullptr && size == nullptr) {
        return InvalidParameter;
    }
    const HiveValue* value = findValue(*node, name);
    if (value == nullptr) {
        return NotFound;
    }
    if (type != nullptr) {
        *type = value->type;
    }
    if (size == nullptr) {
        return Success;
    }
    const auto required = static_cast<uint32_t>(value->data.size());
    if (data != nullptr && *size < required) {
        *size = required;
        return MoreData;
    }
    if (data != nullptr && required > 0) {
        std::memcpy(data, value->data.data(), required);
    }
    *size = required;
    return Success;
}

long RegistryStore::setValue(Key key, const String& name, uint32_t type, const void* data, uint32_t size)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    std::unique_ptr<HiveLock> hiveLock;
    if (const long error = m_impl->beginChange(key, hiveLock, state, node)) {
        return error;
    }
    if (!key->writeAccess || !state->writable) {
        return AccessDenied;
    }
    if (name.size() > maxValueNameLength || size > maxValueSize || (size > 0 && data == nullptr)) {
        return InvalidParameter;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    HiveValue* value = findValue(*node, name);
    if (value == nullptr) {
        node->values.push_back(HiveValue{name, type, {}});
        value = &node->values.back();
    }
    value->type = type;
    value->data.assign(bytes, bytes + size);
    return m_impl->commit(*state);
}

long RegistryStore::enumValue(Key key, uint32_t index, wchar_t* name, uint32_t* nameLength)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    if (const long error = m_impl->resolve(key, state, node)) {
        return error;
    }
    if (name == nullptr || nameLength == nullptr) {
        return InvalidParameter;
    }
    if (index >= node->values.size()) {
        return NoMoreItems;
    }
    const String& valueName = node->values[index].name;
    if (valueName.size() >= *nameLength) {
        *nameLength = static_cast<uint32_t>(valueName.size());
        return MoreData;
    }
    std::copy(valueName.begin(), valueName.end(), name);
    name[valueName.size()] = L'\0';
    *nameLength = static_cast<uint32_t>(valueName.size());
    return Success;
}

long RegistryStore::deleteValue(Key key, const String& name)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    std::unique_ptr<HiveLock> hiveLock;
    if (const long error = m_impl->beginChange(key, hiveLock, state, node)) {
        return error;
    }
    if (!key->writeAccess || !state->writable) {
        return AccessDenied;
    }
    const HiveValue* value = findValue(*node, name);
    if (value == nullptr) {
        return NotFound;
    }
    node->values.erase(node->values.begin() + (value - node->values.data()));
    return m_impl->commit(*state);
}

long RegistryStore::deleteTree(Key key, const String& subKey)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    std::unique_ptr<HiveLock> hiveLock;
    if (const long error = m_impl->beginChange(key, hiveLock, state, node)) {
        return error;
    }
    const std::vector<String> names = subKey.tokenize(L'\\', false);
    if (names.empty()) {
        return InvalidParameter;
    }
    if (!key->writeAccess || !state->writable) {
        return AccessDenied;
    }
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        const auto child = node->children.find(foldCase(names[i]));
        if (child == node->children.end()) {
            return NotFound;
        }
        node = child->second.get();
    }
    if (node->children.erase(foldCase(names.back())) == 0) {
        return NotFound;
    }
    return m_impl->commit(*state);
}

long RegistryStore::flushKey(Key key)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Impl::HiveState* state = nullptr;
    Node* node = nullptr;
    // Every change is written when it is made; flushing only checks the handle.
    return m_impl->resolve(key, state, node);
}

}  // namespace Base

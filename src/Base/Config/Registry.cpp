/*
 * Walks a hierarchical store one key at a time and reads or writes the typed values of the key it
 * stands on. A section has to be chosen first; diving then opens keys downwards and going up
 * closes them, with the parent handles on a stack and the readable path kept in step for messages.
 * Each completed move rereads the value names, and lookup and iteration work on that list.
 * Iterators borrow the key handle without owning it, so they must not be used after the registry
 * has closed that key.
 */
#include "Base/Config/Registry.h"

#include "Base/Config/VersionInfo.h"
#include "Base/Core/PackageName.h"
#include "Base/Files/FileException.h"
#include "Base/Logging/LogManager.h"

#include <cstring>
#include <locale>
#include <sstream>

namespace Base {

namespace {

RegistryStore& store()
{
    return RegistryStore::getInstance();
}

const wchar_t* boolText(bool value)
{
    return value ? L"true" : L"false";
}

// Upper limit for the growing buffer in query. Starting at 256 bytes, 18 doublings reach exactly
// this size.
const uint32_t maxQuerySize = 64u * 1024u * 1024u;

}  // namespace

// --- Registry --------------------------------------------------------------------------

Registry::Registry()
    : m_productName(LocalVersionInfo::getInstance().getProductName()),
      m_companyName(LocalVersionInfo::getInstance().getCompanyName())
{
}

// Takes the names that form the company and product levels of the path instead of those of the
// running product. No key is current until setRootKey is called.
Registry::Registry(String productName, String companyName)
    : m_productName(std::move(productName)), m_companyName(std::move(companyName))
{
}

// Opens the section without creating it, so a missing key throws. The delegated constructor has
// finished by then, so the destructor still runs and closes the keys entered before the failure.
Registry::Registry(Section section) : Registry()
{
    MutexWrapper lock(m_mutex);
    setRootKey(section, false);
}

Registry::~Registry()
{
    try {
        MutexWrapper lock(m_mutex);
        if (m_currentKey != nullptr) {
            // Each opened key has put its parent on the stack, so the stack's size is the number
            // of keys to close. The root key was never opened here and is not closed.
            goUpLocked(static_cast<int>(m_keyStack.size()));
        }
    } catch (...) {
        // A destructor must not throw; the store keeps nothing for a key left open.
    }
}

String Registry::getSectionName(Section section)
{
    // setRootKey calls this while it holds the same mutex, so the mutex has to allow nested
    // locking by one thread.
    MutexWrapper lock(m_mutex);
    if (!m_sectionNamesBuilt) {
        const String product = L"\\Software\\" + m_companyName + L"\\" + m_productName;
        // Indexed by the section's value below, so the order must follow the enumeration.
        m_sectionNames = {L"HKEY_CURRENT_USER" + product, L"HKEY_LOCAL_MACHINE" + product,
                          String(L"HKEY_LOCAL_MACHINE\\Software")};
        m_sectionNamesBuilt = true;
    }
    if (section < CurrentUser || section > LocalSoftware) {
        throw RegistryExceptionEx(RegistryStore::InvalidParameter);
    }
    return m_sectionNames[section];
}

void Registry::setRootKey(Section section, bool create)
{
    MutexWrapper lock(m_mutex);
    // Asked before anything is closed: an invalid section throws here and leaves the current
    // position untouched.
    const String sectionName = getSectionName(section);
    if (m_currentKey != nullptr) {
        // Closes the old path first. Overwriting the current key straight away would lose its
        // handle and leave parents of the old path on the stack.
        goUpLocked(static_cast<int>(m_keyStack.size()));
    }
    if (section == CurrentUser) {
        m_currentKey = RegistryStore::getRootKey(RegistryStore::CurrentUserHive);
        m_currentPath = L"HKEY_CURRENT_USER";
    } else {
        m_currentKey = RegistryStore::getRootKey(RegistryStore::LocalMachineHive);
        m_currentPath = L"HKEY_LOCAL_MACHINE";
    }
    BASE_TRACE(getPackageName(), Info,
               L"Registry: Setting root key to " << sectionName << L" with create flag " << boolText(create));
    _diveIn(L"Software", create);
    // LocalSoftware ends at "Software"; the two other sections go on to the company and then the
    // product.
    if (section != LocalSoftware) {
        _diveIn(m_companyName, create);
        _diveIn(m_productName, create);
    }
}

int Registry::diveIn(const String& path, bool create)
{
    MutexWrapper lock(m_mutex);
    return _diveIn(path, create);
}

// Needs m_mutex held and a current key. Enters the path component by component and returns how
// many were entered, which is the count that goUp needs to come back: "A\B" gives 2, and so does
// "\A\\B", since empty pieces are dropped. An empty path changes nothing.
int Registry::_diveIn(const String& path, bool create)
{
    BASE_TRACE(getPackageName(), Success,
               L"Registry: diving into " << path << L" from " << m_currentPath << L" with create flag "
                                         << boolText(create));
    checkCurrentKey();
    if (path.empty()) {
        return 0;
    }
    const std::vector<String> components = path.tokenize(L'\\', false);
    try {
        for (const String& component : components) {
            // Built before the position changes, so that an error names the component that failed
            // and not just its parent.
            const String full = m_currentPath + L"\\" + component;
            RegistryStore::Key key = nullptr;
            long result = 0;
            if (create) {
                result = store().createKey(m_currentKey, component, &key);
                if (result == RegistryStore::AccessDenied) {
                    throw PermissionDeniedException(PermissionDeniedException::RegistryObject, full);
                }
            } else {
                // Tries with the flag set and, if access is denied, once more without it; only a
                // second denial is reported. A key that allows just the lesser access can thus
                // still be entered.
                result = store().openKey(m_currentKey, component, true, &key);
                if (result == RegistryStore::AccessDenied) {
                    result = store().openKey(m_currentKey, component, false, &key);
                }
                if (result == RegistryStore::AccessDenied) {
                    throw PermissionDeniedException(PermissionDeniedException::RegistryObject, full);
                }
                if (result == RegistryStore::NotFound) {
                    throw RegKeyNotFoundException(full);
                }
            }
            if (result != RegistryStore::Success) {
                throw RegistryExceptionEx(static_cast<int>(result));
            }
            // Stack, path and handle change together, and only after the key was opened. A failure
            // in a later component leaves all three describing the last key entered.
            m_keyStack.push(m_currentKey);
            m_currentPath += L"\\" + component;
            m_currentKey = key;
        }
    } catch (...) {
        // The keys entered so far stay entered; their value list must fit the key.
        try {
            generateValueList();
        } catch (...) {
            // Better no names than those of another key.
            m_valueNames.clear();
        }
        // Rethrows the error of the failed component; one from rebuilding the list has already
        // been dropped.
        throw;
    }
    generateValueList();
    return static_cast<int>(components.size());
}

void Registry::goUp(int levels)
{
    MutexWrapper lock(m_mutex);
    goUpLocked(levels);
}

// Needs m_mutex held. Zero or negative levels do nothing, and levels beyond the root are ignored:
// from a depth of 3, asking for 10 closes three keys.
void Registry::goUpLocked(int levels)
{
    if (levels <= 0) {
        return;
    }
    for (int level = 0; level < levels; ++level) {
        if (m_keyStack.empty()) {
            continue;
        }
        RegistryStore::Key parent = m_keyStack.top();
        m_keyStack.pop();
        const long result = store().closeKey(m_currentKey);
        // The parent becomes current before the result is checked, so that a failed close cannot
        // leave a popped key as the position.
        m_currentKey = parent;
        const String closedPath = m_currentPath;
        // Cuts the last component: "HKEY_CURRENT_USER\Software" becomes "HKEY_CURRENT_USER".
        // Without a backslash rfind gives npos, which the minimum turns into the text's end, so
        // nothing is cut.
        m_currentPath.erase(std::min(m_currentPath.rfind(L'\\'), m_currentPath.size()));
        if (result == RegistryStore::AccessDenied) {
            throw PermissionDeniedException(PermissionDeniedException::RegistryObject, closedPath);
        }
        if (result != RegistryStore::Success) {
            throw RegistryExceptionEx(static_cast<int>(result));
        }
    }
    // Once after the last step, since the names of the keys passed on the way are not needed.
    generateValueList();
}

// Replaces the list with the names under the current key, in the order the store counts them;
// without a current key it stays empty.
void Registry::generateValueList()
{
    m_valueNames.clear();
    if (m_currentKey == nullptr) {
        return;
    }
    wchar_t name[1024];
    for (uint32_t index = 0;; ++index) {
        // Holds the buffer's capacity on the way in and the name's length on the way out, so it is
        // set anew for each name.
        uint32_t length = 1024;
        const long result = store().enumValue(m_currentKey, index, name, &length);
        if (result == RegistryStore::NoMoreItems) {
            return;
        }
        if (result == RegistryStore::AccessDenied) {
            throw PermissionDeniedException(PermissionDeniedException::RegistryObject, m_currentPath);
        }
        if (result != RegistryStore::Success) {
            throw RegistryExceptionEx(static_cast<int>(result));
        }
        m_valueNames.emplace_back(name, length);
    }
}

void Registry::flush()
{
    MutexWrapper lock(m_mutex);
    checkCurrentKey();
    const long result = store().flushKey(m_currentKey);
    if (result == RegistryStore::AccessDenied) {
        throw PermissionDeniedException(PermissionDeniedException::RegistryObject, m_currentPath);
    }
    if (result != RegistryStore::Success) {
        throw RegistryExceptionEx(static_cast<int>(result));
    }
}

void Registry::erase(const String& subKey)
{
    MutexWrapper lock(m_mutex);
    checkCurrentKey();
    // An empty name returns without touching the store, though a missing current key has already
    // thrown.
    if (subKey.empty()) {
        return;
    }
    const long result = store().deleteTree(m_currentKey, subKey);
    if (result == RegistryStore::AccessDenied) {
        throw PermissionDeniedException(PermissionDeniedException::RegistryObject, m_currentPath + L"\\" + subKey);
    }
    if (result != RegistryStore::Success) {
        throw RegistryExceptionEx(static_cast<int>(result));
    }
}

RegistryValueIterator Registry::begin()
{
    MutexWrapper lock(m_mutex);
    // Also covers a registry with no section chosen: its list is empty, so a loop from begin to
    // end runs zero times instead of throwing.
    if (m_valueNames.empty()) {
        return end();
    }
    return RegistryValueIterator(this, m_currentKey, m_valueNames.front());
}

RegistryValueIterator Registry::end()
{
    // The end is a null key with an empty name; comparison relies on both.
    return RegistryValueIterator(this, nullptr, String());
}

RegistryValueIterator Registry::at(const String& valueName)
{
    MutexWrapper lock(m_mutex);
    checkCurrentKey();
    BASE_TRACE(getPackageName(), Success, L"Accessing Registry value " << m_currentPath << L"\\" << valueName);
    for (const String& name : m_valueNames) {
        if (name == valueName) {
            return RegistryValueIterator(this, m_currentKey, name);
        }
    }
    return end();
}

// Gives an iterator that can be assigned to, creating the value if its name is not listed. Use at
// to look a value up without writing to the store.
RegistryValueIterator Registry::operator[](const String& valueName)
{
    MutexWrapper lock(m_mutex);
    checkCurrentKey();
    RegistryValueIterator iterator(this, m_currentKey, valueName);
    if (at(valueName) == end()) {
        // This does not replace the iterator: its assignment operator writes an empty text to the
        // store under the name.
        iterator = String();
    }
    BASE_TRACE(getPackageName(), Success, L"Accessing Registry value " << m_currentPath << L"\\" << valueName);
    return iterator;
}

// Finds the successor by name, so a step costs a search through the list. The last name and an
// unlisted name both give the end. The result carries the registry's current key, so a loop should
// finish before the registry moves.
RegistryValueIterator Registry::getNext(const String& valueName)
{
    MutexWrapper lock(m_mutex);
    // Written as i + 1 < size because size - 1 would wrap around for an empty list.
    for (size_t i = 0; i + 1 < m_valueNames.size(); ++i) {
        if (m_valueNames[i] == valueName) {
            return RegistryValueIterator(this, m_currentKey, m_valueNames[i + 1]);
        }
    }
    return end();
}

void Registry::checkCurrentKey() const
{
    if (m_currentKey == nullptr) {
        throw RegKeyNotFoundException(L"NULL");
    }
}

// --- RegistryValueIterator ------------------------------------------------------------------

RegistryValueIterator::RegistryValueIterator(Registry* registry, RegistryStore::Key key, const String& valueName)
    : m_registry(registry), m_key(key), m_valueName(valueName)
{
    if (registry != nullptr) {
        m_fullName = registry->m_currentPath + L"\\" + valueName;
    }
}

void RegistryValueIterator::checkValid() const
{
    // A null key marks both the end and an iterator whose value was erased.
    if (m_key == nullptr) {
        throw InvalidRegIterException(L"end iterator");
    }
}

// Steps forward in place and returns a copy. Stepping from the end or after an erase throws.
RegistryValueIterator RegistryValueIterator::operator++()
{
    checkValid();
    if (m_registry == nullptr) {
        throw InvalidRegIterException(L"end iterator");
    }
    *this = m_registry->getNext(m_valueName);
    return *this;
}

String RegistryValueIterator::getValueName() const
{
    checkValid();
    return m_valueName;
}

void RegistryValueIterator::checkResult(long result) const
{
    if (result == RegistryStore::AccessDenied) {
        throw PermissionDeniedException(PermissionDeniedException::RegistryObject, m_fullName);
    }
    if (result != RegistryStore::Success) {
        throw RegistryExceptionEx(static_cast<int>(result));
    }
}

// Reads the raw bytes of the value and insists on the requested type. Text buffers double while
// the store reports more data, so 256 bytes are followed by 512 and 1024; a value that does not
// fit the largest buffer ends in an exception.
std::vector<unsigned char> RegistryValueIterator::query(uint32_t requestedType, uint32_t initialSize) const
{
    checkValid();
    std::vector<unsigned char> buffer(initialSize);
    uint32_t type = 0;
    uint32_t size = initialSize;
    long result = store().queryValue(m_key, m_valueName, &type, buffer.data(), &size);
    // A number is read into exactly its four bytes: a larger value is of another type.
    while (result == RegistryStore::MoreData && requestedType != RegistryStore::NumberValue &&
           buffer.size() < maxQuerySize) {
        buffer.resize(buffer.size() * 2);
        size = static_cast<uint32_t>(buffer.size());
        result = store().queryValue(m_key, m_valueName, &type, buffer.data(), &size);
    }
    // Checked ahead of the result code, so a long text read as a number is reported as a wrong
    // type and not as a lack of space.
    if ((result == RegistryStore::Success || result == RegistryStore::MoreData) && type != requestedType) {
        throw InvalidRegTypeException(requestedType, type, m_fullName);
    }
    checkResult(result);
    // Cuts the buffer to the bytes the store delivered; the readers take its size as the length of
    // the data.
    buffer.resize(size);
    return buffer;
}

int32_t RegistryValueIterator::getIntValue() const
{
    const std::vector<unsigned char> data = query(RegistryStore::NumberValue, sizeof(int32_t));
    int32_t value = 0;
    // Copies at most four bytes; the bytes a shorter value lacks stay zero.
    std::memcpy(&value, data.data(), std::min(data.size(), sizeof value));
    return value;
}

namespace {

std::wstring toText(const std::vector<unsigned char>& data)
{
    // The division drops an incomplete character at the end of the data.
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text;
}

}  // namespace

String RegistryValueIterator::getStringValue() const
{
    const std::wstring text = toText(query(RegistryStore::StringValue, 256));
    // Stored text normally carries its terminator, which is cut off here; without one, find gives
    // npos and the whole text is kept.
    return String(text.substr(0, text.find(L'\0')));
}

double RegistryValueIterator::getDoubleValue() const
{
    const String text = getStringValue();
    std::wistringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0.0;
    // Only the start has to be a number: "2.5 nm" gives 2.5, while "nm" throws.
    if (!(in >> value)) {
        throw RegDoubleConvertException(text);
    }
    return value;
}

std::vector<String> RegistryValueIterator::getStringList() const
{
    const std::wstring text = toText(query(RegistryStore::MultiStringValue, 256));
    std::vector<String> list;
    size_t start = 0;
    // Splits at the terminators and skips empty pieces: a, NUL, b, NUL, NUL gives a and b. A last
    // element without a terminator is kept too.
    while (start < text.size()) {
        size_t end = text.find(L'\0', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        if (end > start) {
            list.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return list;
}

void RegistryValueIterator::write(uint32_t type, const void* data, uint32_t size)
{
    checkValid();
    // The size counts bytes, not characters, so text callers multiply by the character size.
    checkResult(store().setValue(m_key, m_valueName, type, data, size));
}

void RegistryValueIterator::setValue(double value)
{
    std::wostringstream out;
    // The classic locale keeps the decimal point and adds no grouping, so getDoubleValue can read
    // the text back under any user locale.
    out.imbue(std::locale::classic());
    out << value;
    setValue(String(out.str()));
}

void RegistryValueIterator::setValue(int value)
{
    const int32_t number = value;
    write(RegistryStore::NumberValue, &number, sizeof number);
}

void RegistryValueIterator::setValue(const String& value)
{
    // The added one stores the terminator as well: "abc" goes out as four characters.
    write(RegistryStore::StringValue, value.c_str(), static_cast<uint32_t>((value.size() + 1) * sizeof(wchar_t)));
}

void RegistryValueIterator::setValue(const std::vector<String>& value)
{
    std::wstring data;
    for (const String& element : value) {
        data += element;
        data += L'\0';
    }
    // The extra terminator closes the list: a and b take five characters in all. An empty list is
    // written with zero bytes and reads back as empty.
    if (!value.empty()) {
        data += L'\0';
    }
    write(RegistryStore::MultiStringValue, data.data(), static_cast<uint32_t>(data.size() * sizeof(wchar_t)));
}

// This and the next three assignments write to the store and leave the iterator on the same value.
// Only assigning another iterator makes it refer to something else.
RegistryValueIterator& RegistryValueIterator::operator=(double value)
{
    setValue(value);
    return *this;
}

RegistryValueIterator& RegistryValueIterator::operator=(int value)
{
    setValue(value);
    return *this;
}

RegistryValueIterator& RegistryValueIterator::operator=(const String& value)
{
    setValue(value);
    return *this;
}

RegistryValueIterator& RegistryValueIterator::operator=(const std::vector<String>& value)
{
    setValue(value);
    return *this;
}

void RegistryValueIterator::erase()
{
    checkValid();
    checkResult(store().deleteValue(m_key, m_valueName));
    // Reached only when the store has deleted the value; a failure throws first and leaves the
    // iterator usable. Clearing both members makes it equal to the end.
    m_valueName.clear();
    m_key = nullptr;
}

bool RegistryValueIterator::operator==(const RegistryValueIterator& other) const
{
    // The registry is not compared, so the end iterators of two registries are equal.
    return m_valueName == other.m_valueName && m_key == other.m_key;
}

}  // namespace Base

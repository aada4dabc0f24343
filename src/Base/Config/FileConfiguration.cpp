#include "Base/Config/FileConfiguration.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Base/Core/PackageName.h"
#include "Base/Files/FileReplacement.h"
#include "Base/Files/FileSpec.h"
#include "Base/Logging/LogManager.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <locale>
#include <mutex>
#include <sstream>

namespace Base {

namespace {

// The file is the user's own, but still input: a file this large is no configuration.
constexpr std::uintmax_t maxFileSize = 16u * 1024u * 1024u;

void setFileFound(bool* found, bool value)
{
    if (found != nullptr) {
        *found = value;
    }
}

bool isConfigurationBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

String trimBlanks(const std::wstring& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && isConfigurationBlank(text[first])) {
        ++first;
    }
    while (last > first && isConfigurationBlank(text[last - 1])) {
        --last;
    }
    return String(text.substr(first, last - first));
}

// The leading part of a number text as plain ASCII: white space skipped, a '+' dropped.
std::string numberText(const String& value)
{
    size_t pos = 0;
    while (pos < value.size() && (value[pos] == L' ' || (value[pos] >= L'\t' && value[pos] <= L'\r'))) {
        ++pos;
    }
    if (pos < value.size() && value[pos] == L'+') {
        ++pos;
        if (pos < value.size() && (value[pos] == L'-' || value[pos] == L'+')) {
            return std::string();
        }
    }
    std::string text;
    for (; pos < value.size() && value[pos] > 0 && value[pos] < 0x80; ++pos) {
        text += static_cast<char>(value[pos]);
    }
    return text;
}

// Decimal digits after an optional sign; stops at the first other character. False when there
// are no digits or the number leaves the 32-bit range.
bool readInteger(const String& value, int32_t& result)
{
    const std::string text = numberText(value);
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result, 10);
    return parsed.ec == std::errc();
}

bool readDouble(const String& value, double& result)
{
    const std::string text = numberText(value);
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), result);
    return parsed.ec == std::errc();
}

String formatNumber(double value)
{
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return String(out.str());
}

// A value as sync writes it, so that reading the line gives it back: blanks at its ends and a pair of
// quotes around it would be taken off, so such a value is put in quotes, which reading removes again.
// A line feed would end the line and let the rest pass for a line of its own.
std::string toFileLine(const String& key, const String& value)
{
    const bool quoted = !value.empty() &&
        (isConfigurationBlank(value.front()) || isConfigurationBlank(value.back()) ||
         (value.size() >= 2 && value.front() == L'"' && value.back() == L'"'));
    std::string line;
    // One byte per character, as the file is read; what a byte cannot hold becomes '?'.
    for (wchar_t c : key + (quoted ? L" = \"" + value + L"\"" : L" = " + value)) {
        line += static_cast<uint32_t>(c) <= 0xff && c != L'\n' ? static_cast<char>(c) : '?';
    }
    return line + "\r\n";
}

String defaultFilePath()
{
    const String product = LocalVersionInfo::getInstance().getProductName();
    return Configuration::getInstance().getApplicationDataPath() + L"/" + product + L".cfg";
}

}  // namespace

FileConfiguration::FileConfiguration() : FileConfiguration(defaultFilePath())
{
}

FileConfiguration::FileConfiguration(const String& filePath) : m_filePath(filePath)
{
    m_directory = FileSpec(m_filePath).getPathName();
    read();
}

void FileConfiguration::read()
{
    const FileSpec fileSpec(m_filePath);
    if (!fileSpec.exists()) {
        throw FileNotFoundException(m_filePath);
    }
    std::error_code error;
    // Only a regular file: reading a pipe or a device here could block or never end.
    if (!fileSpec.isFile() || !std::filesystem::is_regular_file(m_filePath.getString(false), error)) {
        throw IOException(L"Cannot access regular file: " + m_filePath);
    }
    if (!fileSpec.isReadable()) {
        throw PermissionDeniedException(PermissionDeniedException::FileObject, m_filePath);
    }
    std::ifstream in(m_filePath.getString(false), std::ios::binary);
    if (!in || fileSpec.getFileSize() > static_cast<int64_t>(maxFileSize)) {
        throw IOException(L"Cannot open " + m_filePath);
    }
    BASE_ERRLOG(getPackageName(), Info, L"Reading configuration file " << m_filePath);

    std::string bytes;
    while (std::getline(in, bytes)) {
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.pop_back();
        }
        std::wstring text(bytes.size(), L'\0');
        for (size_t i = 0; i < bytes.size(); ++i) {
            text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
        }
        const String line = trimBlanks(text);
        if (line.empty() || line[0] == L'#' || line[0] == L'=') {
            continue;
        }
        const size_t equals = line.find(L'=');
        if (equals == String::npos) {
            continue;
        }
        const String key = trimBlanks(line.substr(0, equals));
        String value = trimBlanks(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == L'"' && value.back() == L'"') {
            value = String(value.substr(1, value.size() - 2));
        }
        m_values[key] = value;
    }
}

String FileConfiguration::getName() const
{
    return L"FileConfiguration (" + m_filePath + L")";
}

bool FileConfiguration::findValue(const String& key, String& value) const
{
    std::shared_lock<std::shared_mutex> lock(m_valuesMutex);
    const auto entry = m_values.find(key);
    if (entry == m_values.end()) {
        return false;
    }
    value = entry->second;
    return true;
}

bool FileConfiguration::getBoolValue(const String& key, bool* found, bool defaultValue)
{
    String value;
    const bool held = findValue(key, value);
    setFileFound(found, held);
    return held ? value.toUpper() == L"TRUE" : defaultValue;
}

int FileConfiguration::getIntegerValue(const String& key, bool* found, int defaultValue)
{
    String value;
    int32_t number = 0;
    const bool held = findValue(key, value) && readInteger(value, number);
    setFileFound(found, held);
    return held ? number : defaultValue;
}

int32_t FileConfiguration::getLongValue(const String& key, bool* found, int32_t defaultValue)
{
    return getIntegerValue(key, found, defaultValue);
}

double FileConfiguration::getDoubleValue(const String& key, bool* found, double defaultValue)
{
    String value;
    double number = 0.0;
    const bool held = findValue(key, value) && readDouble(value, number);
    setFileFound(found, held);
    return held ? number : defaultValue;
}

String FileConfiguration::getStringValue(const String& key, bool* found, const String& defaultValue)
{
    String value;
    const bool held = findValue(key, value);
    setFileFound(found, held);
    return held ? value : defaultValue;
}

std::vector<String> FileConfiguration::getStringList(const String& key, wchar_t separator, bool* found,
                                                     const String& defaultValue)
{
    String value;
    const bool held = findValue(key, value);
    setFileFound(found, held);
    return (held ? value : defaultValue).tokenize(separator, false);
}

void FileConfiguration::storeValue(const String& key, const String& value)
{
    std::unique_lock<std::shared_mutex> lock(m_valuesMutex);
    m_values[key] = value;
}

void FileConfiguration::setValue(const String& key, bool value)
{
    storeValue(key, value ? L"true" : L"false");
}

void FileConfiguration::setValue(const String& key, int value)
{
    storeValue(key, String(std::to_wstring(value)));
}

void FileConfiguration::setValue(const String& key, long value)
{
    storeValue(key, String(std::to_wstring(value)));
}

void FileConfiguration::setValue(const String& key, double value)
{
    storeValue(key, formatNumber(value));
}

void FileConfiguration::setValue(const String& key, const String& value)
{
    storeValue(key, value);
}

void FileConfiguration::sync()
{
    const FileSpec fileSpec(m_filePath);
    if (!fileSpec.isWritable()) {
        throw PermissionDeniedException(PermissionDeniedException::FileObject, m_filePath);
    }
    std::string content;
    {
        std::shared_lock<std::shared_mutex> lock(m_valuesMutex);
        for (const auto& entry : m_values) {
            content += toFileLine(entry.first, entry.second);
        }
    }
    // Reading refuses a file this large: writing it would lose every setting at the next start.
    if (content.size() > maxFileSize) {
        throw IOException(L"Configuration too large for " + m_filePath);
    }
    // Never truncate the file in place: a crash or a full disk would leave it empty or cut.
    bool notCreated = false;
    if (replaceFileContent(m_filePath.getString(false), content, &notCreated) != 0) {
        if (notCreated) {
            throw IOException(L"Cannot open configuration file for extension.");
        }
        throw SystemIOException(m_filePath, String(L"Cannot write configuration file"));
    }
}

}  // namespace Base

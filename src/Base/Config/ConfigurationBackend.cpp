/*
 * Implements two setting sources behind one interface: one answers each key with the caller's
 * default, the other asks a platform lookup by key. A getter that returns reports through found
 * whether its source held the key, so a caller can stop or go on to its next source. The platform
 * source sends its bool and integer reads through one 32-bit lookup and its text and list reads
 * through another.
 */
#include "Base/Config/ConfigurationBackend.h"

#include "Base/Core/Exception.h"
#include "Platform/System/SystemServices.h"

namespace Base {

namespace {

// Callers that do not ask where a value came from may pass null.
void setFound(bool* found, bool value)
{
    if (found != nullptr) {
        *found = value;
    }
}

}  // namespace

String DefaultConfiguration::getName() const
{
    return L"Compiled in DefaultConfiguration";
}

bool DefaultConfiguration::getBoolValue(const String&, bool* found, bool defaultValue)
{
    // Reported as found although nothing was looked up, so a search that stops at the first hit
    // ends here.
    setFound(found, true);
    return defaultValue;
}

int DefaultConfiguration::getIntegerValue(const String&, bool* found, int defaultValue)
{
    setFound(found, true);
    return defaultValue;
}

int32_t DefaultConfiguration::getLongValue(const String&, bool* found, int32_t defaultValue)
{
    setFound(found, true);
    return defaultValue;
}

double DefaultConfiguration::getDoubleValue(const String&, bool* found, double defaultValue)
{
    setFound(found, true);
    return defaultValue;
}

String DefaultConfiguration::getStringValue(const String&, bool* found, const String& defaultValue)
{
    setFound(found, true);
    return defaultValue;
}

std::vector<String> DefaultConfiguration::getStringList(const String&, wchar_t separator, bool* found,
                                                        const String& defaultValue)
{
    setFound(found, true);
    return defaultValue.tokenize(separator, false);
}

String PListConfiguration::getName() const
{
    return L"PListConfiguration (" + m_name + L")";
}

bool PListConfiguration::getBoolValue(const String& key, bool* found, bool defaultValue)
{
    // A local flag, because found may be null while the choice below still needs the answer.
    bool held = false;
    const int32_t value = getConfigurationNumericalValue(key, &held);
    setFound(found, held);
    // A held 0 is false; any other number, such as 2 or -1, is true.
    return held ? value != 0 : defaultValue;
}

int PListConfiguration::getIntegerValue(const String& key, bool* found, int defaultValue)
{
    bool held = false;
    const int32_t value = getConfigurationNumericalValue(key, &held);
    setFound(found, held);
    return held ? value : defaultValue;
}

int32_t PListConfiguration::getLongValue(const String& key, bool* found, int32_t defaultValue)
{
    return getIntegerValue(key, found, defaultValue);
}

double PListConfiguration::getDoubleValue(const String&, bool*, double)
{
    // Thrown before found is set: a search over several sources ends with this exception instead
    // of going on to the next one.
    throw Exception(L"PList configuration system does not support floating point values");
}

String PListConfiguration::getStringValue(const String& key, bool* found, const String& defaultValue)
{
    bool held = false;
    const String value = getConfigurationStringValue(key, &held);
    setFound(found, held);
    return held ? value : defaultValue;
}

std::vector<String> PListConfiguration::getStringList(const String& key, wchar_t separator, bool* found,
                                                      const String& defaultValue)
{
    bool held = false;
    const String value = getConfigurationStringValue(key, &held);
    setFound(found, held);
    // Stored text and default take the same split: with ',' as separator, "a,,b" gives the two
    // elements a and b.
    return (held ? value : defaultValue).tokenize(separator, false);
}

}  // namespace Base

/*
 * Sets up what parameter tests need around the code under test: a map file in a temporary
 * installation folder, recorded message boxes, a temporary configuration flag and filled parameter
 * trees. The handler and the flag are replaced in a constructor and put back in the destructor, so
 * those objects belong in local variables that outlive the calls being tested.
 */
#ifndef TESTS_MAIN_PARAMETERS_PARAMETERSFIXTURES_H
#define TESTS_MAIN_PARAMETERS_PARAMETERSFIXTURES_H

// An installation folder of the test's own holding a parameter map, parameter trees built in code,
// and the application's message boxes taken instead of shown.

#include "Base/Config/Configuration.h"
#include "Base/Values/Double.h"
#include "Base/Values/Integer.h"
#include "Base/Values/VString.h"
#include "Main/Application/MessageBoxes.h"
#include "Store/Kestrelle/Parameters/ExpParameters.h"

#include "Support/ScopedVariable.h"
#include "Support/TemporaryFolder.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string>

class MapInstallation {
public:
    // m_folder has to stay declared above m_variable: members are built in declaration order, and
    // the variable takes its value from the folder's path.
    MapInstallation() : m_variable("KESTRELLE_INSTALL_DIRECTORY", m_folder.path().c_str()) { }

    // Writes the map file; without content none is written.
    void writeMap(const std::string& content) const
    {
        const std::filesystem::path folder = m_folder.path() / "Templates" / "Default" / "Preferences";
        std::filesystem::create_directories(folder);
        writeTextFile((folder / "Parameters.xml").string(), content);
    }

private:
    TemporaryFolder m_folder;
    ScopedVariable m_variable;
};

// The message boxes shown while it lives, as "title|text".
class TakenBoxes {
public:
    TakenBoxes()
    {
        // Installing a handler returns the one it replaces, which the destructor puts back. The
        // lambda holds this, so the object must not be copied or moved, and nested instances must
        // end in reverse order, or a handler pointing at a dead object is reinstalled.
        m_previous = Main::setMessageBoxHandler([this](Main::MessageBoxKind, const QString& title, const QString& text) {
            boxes.append(title + QLatin1Char('|') + text);
        });
    }
    ~TakenBoxes() { Main::setMessageBoxHandler(m_previous); }

    QStringList boxes;

private:
    Main::MessageBoxHandler m_previous;
};

// A configuration value for the lifetime of the object.
class ScopedSetting {
public:
    ScopedSetting(const wchar_t* key, bool value) : m_key(key)
    {
        // The fallback false is also what the destructor writes back for a key that had no value,
        // so such a key ends up set to false.
        m_previous = Base::Configuration::getInstance().getBoolValue(m_key, false);
        Base::Configuration::getInstance().setValue(m_key, value);
    }
    ~ScopedSetting() { Base::Configuration::getInstance().setValue(m_key, m_previous); }

private:
    Base::String m_key;
    bool m_previous;
};

inline void addDouble(Store::ExpParameters& tree, const Base::String& set, const Base::String& name, double value,
                      const Base::String& unit = L"")
{
    tree.addParameter(set, name, unit, Base::Double(value));
}

inline void addInteger(Store::ExpParameters& tree, const Base::String& set, const Base::String& name, int value,
                       const Base::String& unit = L"")
{
    tree.addParameter(set, name, unit, Base::Integer(value));
}

inline void addText(Store::ExpParameters& tree, const Base::String& set, const Base::String& name, const Base::String& value,
                    const Base::String& unit = L"")
{
    tree.addParameter(set, name, unit, Base::VString(value));
}

// Entries are inserted as raw XML, so the caller escapes special characters; an empty string gives
// a map without entries.
inline std::string mapDocument(const std::string& entries)
{
    return "<?xml version=\"1.0\"?>\n<ParameterMap version=\"1\">\n" + entries + "</ParameterMap>\n";
}

#endif

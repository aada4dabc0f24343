#ifndef TESTS_STOREMARKUP_EXPERIMENT_EXPERIMENTFILES_H
#define TESTS_STOREMARKUP_EXPERIMENT_EXPERIMENTFILES_H

// The fixture experiment and the reading set-up shared by the experiment-document tests.

#include "Support/RecordingExperiment.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"

#include "Base/Config/Configuration.h"
#include "Store/Markup/Experiment/ExperimentReader.h"

#include <filesystem>
#include <memory>
#include <string>

// The fixture: Demo.xml with its structure (including Inner.xml), two parameter files (one in Params/),
// and the view-system documents, in a folder named "Experiments".
inline std::string fixtureFolder()
{
    return testDataPath("StoreMarkup/Experiment/Experiments/");
}

// A copy of the fixture in `folder` (created), to change or break.
inline void copyFixture(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy(fixtureFolder(), folder,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// An experiment document with the fixture's references, the given root attributes replaced where named.
inline std::string experimentDocument(const std::string& body, const std::string& viewSystemURI = "Demo.vsys",
                                      const std::string& structureURI = "DemoStructure.xml",
                                      const std::string& extraAttributes = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Experiment xmlns=\"urn:kestrelle:experiment-documents\" name=\"Demo\" version=\"1\""
           " experimentStructureURI=\"" +
        structureURI + "\" viewSystemURI=\"" + viewSystemURI + "\"" + extraAttributes + ">\n" + body +
        "</Experiment>\n";
}

inline const char* const oneInstrument = "  <Instrument name=\"Tip\" dataSet=\"TipData\"/>\n";

// Each line with every occurrence of `folder` written as "<f>/".
inline CallLog relativeTo(const CallLog& log, const std::string& folder)
{
    CallLog result;
    for (std::string line : log) {
        for (size_t at = line.find(folder); at != std::string::npos; at = line.find(folder, at)) {
            line.replace(at, folder.size(), "<f>/");
        }
        result.push_back(line);
    }
    return result;
}

// Everything an experiment read needs, recording into one log.
struct ReadSetup {
    CallLog log;
    RecordingExperimentFactory experiments{log};
    RecordingStructureFactory structures{log, ""};
    NamedProject project{L"Lab"};
    RecordingUserMessage message{log};
    ViewSystemLookups lookups;
    RecordingViewSystemFactory viewSystems{log, &lookups};
    bool withViewSystemFactory = true;

    std::unique_ptr<RecordingExperiment> read(const std::string& file)
    {
        const std::unique_ptr<Store::ExperimentReader> reader(
            Store::ExperimentReaderFactory().createFileExperimentReader(
                Base::String(file, false), &message, &experiments, &structures,
                withViewSystemFactory ? &viewSystems : nullptr));
        return std::unique_ptr<RecordingExperiment>(static_cast<RecordingExperiment*>(reader->read(&project)));
    }
};

// Sets a configuration key for the life of the object and puts the default back afterwards.
template <class Value> class ScopedSetting {
public:
    ScopedSetting(const wchar_t* key, Value value, Value defaultValue) : m_key(key), m_default(defaultValue)
    {
        Base::Configuration::getInstance().setValue(m_key, value);
    }
    ~ScopedSetting() { Base::Configuration::getInstance().setValue(m_key, m_default); }
    ScopedSetting(const ScopedSetting&) = delete;
    ScopedSetting& operator=(const ScopedSetting&) = delete;

private:
    Base::String m_key;
    Value m_default;
};

inline const wchar_t* const outputModeKey = L"StoreMarkup.ExperimentParameterOutputMode";
inline const wchar_t* const generateViepKey = L"StoreMarkup.ViewSystemParameters.GenerateViep";

#endif

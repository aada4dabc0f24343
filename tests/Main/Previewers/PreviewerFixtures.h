#ifndef TESTS_MAIN_PREVIEWERS_PREVIEWERFIXTURES_H
#define TESTS_MAIN_PREVIEWERS_PREVIEWERFIXTURES_H

// What the preview manager's tests share: a previewer that shows one id per image of its processed
// data (one for curves), previewers that fail in their construction or preparation, the registration
// of such previewers for bricklet types while a test runs, the warnings the manager would show, and
// a recording of the sample-data tool read back through the store.

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"
#include "Main/Processing/ProcessedBrickletData.h"

#include "Base/Core/Exception.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Support/ReadChain.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <QString>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace PreviewerFixtures {

inline int& livePreviewers()
{
    static int count = 0;
    return count;
}

// One id per non-empty image, or one for a curve; remembers the bricklets handed over to it.
class ShownPreviewer : public Main::Previewer {
public:
    explicit ShownPreviewer(ProcessedBrickletData* data) : Main::Previewer(data)
    {
        setObjectName("ShownPreviewer");
        ++livePreviewers();
    }
    ShownPreviewer(const Store::BrickletDescriptor* descriptor, int places) : Main::Previewer(descriptor, places)
    {
        ++livePreviewers();
    }
    ~ShownPreviewer() override { --livePreviewers(); }

    void prepareDisplay() override
    {
        ProcessedBrickletData* data = getProcessedData();
        idCount = 0;
        for (const auto* image : {&data->getImageData0(), &data->getImageData1(), &data->getImageData2(),
                                  &data->getImageData3()}) {
            idCount += image->empty() ? 0 : 1;
        }
        if (idCount == 0) {
            idCount = 1;
        }
    }
    void appendBricklet(const Store::BrickletDescriptor* bricklet) override { appended.push_back(bricklet); }

    std::vector<const Store::BrickletDescriptor*> appended;
};

// Fails where previewers of kinds fail on data they cannot show.
class FailingPreviewer : public ShownPreviewer {
public:
    enum Failure { InConstructor, InPreparation, ByStandardException, WithoutIds };

    FailingPreviewer(ProcessedBrickletData* data, Failure where) : ShownPreviewer(data), failure(where)
    {
        if (failure == InConstructor) {
            throw Base::Exception(L"no scan axis in the bricklet");
        }
    }
    void prepareDisplay() override
    {
        if (failure == InPreparation) {
            throw Base::Exception(L"incompatible channel unit");
        }
        if (failure == ByStandardException) {
            throw std::length_error("vector too long");
        }
        idCount = 0;
    }

private:
    Failure failure;
};

template <class P> Main::Previewer* make(ProcessedBrickletData* data)
{
    return new P(data);
}
template <FailingPreviewer::Failure where> Main::Previewer* makeFailing(ProcessedBrickletData* data)
{
    return new FailingPreviewer(data, where);
}

// The previewer of a type while the object lives; the one before comes back afterwards.
class RegisteredPreviewer {
public:
    RegisteredPreviewer(int type, Main::PreviewManager::PreviewerFactory factory)
        : m_type(type), m_previous(Main::PreviewManager::setPreviewerFactory(type, factory))
    {
    }
    ~RegisteredPreviewer() { Main::PreviewManager::setPreviewerFactory(m_type, m_previous); }

    RegisteredPreviewer(const RegisteredPreviewer&) = delete;
    RegisteredPreviewer& operator=(const RegisteredPreviewer&) = delete;

private:
    int m_type;
    Main::PreviewManager::PreviewerFactory m_previous;
};

// The warnings the manager shows, instead of a modal box, while the object lives.
class Warnings {
public:
    Warnings() : m_previous(Main::PreviewManager::setWarningFunction(record)) { shown().clear(); }
    ~Warnings() { Main::PreviewManager::setWarningFunction(m_previous); }

    static std::vector<std::pair<QString, QString>>& shown()
    {
        static std::vector<std::pair<QString, QString>> warnings;
        return warnings;
    }

private:
    static void record(const QString& title, const QString& text) { shown().emplace_back(title, text); }
    Main::PreviewManager::WarningFunction m_previous;
};

// A recording of the sample-data tool (kinds and points as given), every bricklet read back.
class Recording {
public:
    Recording(const std::string& kinds, const std::string& points)
    {
        Store::LoadManager::getInstance().getBrickletReader();
        const std::string recorded = m_folder.file("recording");
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM,
                                          {"--kinds", kinds, "--points", points, "--interims", "0", "--manifest",
                                           m_folder.file("manifest.txt"), recorded},
                                          ProgramOptions());
        if (run.exitCode != 0) {
            throw std::runtime_error("sampledata failed: " + run.output);
        }
        for (const auto& entry : std::filesystem::directory_iterator(recorded)) {
            const std::string name = entry.path().filename().string();
            if (name.size() >= 10 && name.compare(name.size() - 10, 10, "_0001.zelb") == 0) {
                m_results.push_back(readResultChain(entry.path().string()));
            }
        }
        for (const auto& result : m_results) {
            void* context = nullptr;
            Store::BrickletDescriptor* bricklet = nullptr;
            for (bool found = result->findFirstBricklet(&context, nullptr, &bricklet); found;
                 found = result->findNextBricklet(context, &bricklet)) {
                m_bricklets.push_back(bricklet);
            }
            result->findCloseBricklet(&context);
        }
    }

    const std::vector<Store::BrickletDescriptor*>& getBricklets() const { return m_bricklets; }
    // The first bricklet of the type; null when the recording has none.
    Store::BrickletDescriptor* find(int type) const
    {
        for (Store::BrickletDescriptor* bricklet : m_bricklets) {
            if (bricklet->getBrickletType() == type) {
                return bricklet;
            }
        }
        return nullptr;
    }

private:
    TemporaryFolder m_folder;
    std::vector<std::unique_ptr<Store::ExpResult>> m_results;
    std::vector<Store::BrickletDescriptor*> m_bricklets;
};

}  // namespace PreviewerFixtures

#endif

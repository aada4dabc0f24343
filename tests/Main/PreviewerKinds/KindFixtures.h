#ifndef TESTS_MAIN_PREVIEWERKINDS_KINDFIXTURES_H
#define TESTS_MAIN_PREVIEWERKINDS_KINDFIXTURES_H

// What the kinds' tests share: previewers made by the preview manager from written bricklets, a
// painting into an offscreen picture, colour tests on pixels and a sample-data recording read back
// through the store.

#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"

#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResult.h"

#include "Support/GuiTestApplication.h"
#include "Support/ReadChain.h"
#include "Support/RunProgram.h"
#include "Support/TemporaryFolder.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace KindFixtures {

inline Main::PreviewManager& manager()
{
    return Main::PreviewManager::getInstance();
}

// Lets the manager go of its previewers (and the processors with the data they hold) before the
// bricklets they were made of go.
struct ClearedPreviews {
    ~ClearedPreviews() { manager().clear(); }
};

// The previewer the manager makes of the bricklet, of the wanted class; the test fails without one.
template <class P> P* preview(const Store::BrickletDescriptor* bricklet)
{
    Main::Previewer* made = manager().createPreviewer(bricklet, false);
    if (made == nullptr) {
        throw std::runtime_error("no previewer made");
    }
    P* kind = dynamic_cast<P*>(made);
    if (kind == nullptr) {
        throw std::runtime_error("a previewer of another class: " + made->objectName().toStdString());
    }
    return kind;
}

// The previewer's painting of the id into a white picture of that size.
inline QImage painted(Main::Previewer& previewer, int id, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    previewer.paint(&painter, id, QRect(QPoint(0, 0), size));
    painter.end();
    return pixmap.toImage();
}

inline bool isGreen(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 100 && qBlue(pixel) < 100;
}

// How many pixels of the rectangle satisfy the test.
template <class Test> int countPixels(const QImage& image, const QRect& rect, Test test)
{
    int count = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += test(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

// A recording of the sample-data tool (kinds, points and more options as given), every bricklet read
// back, each chain into a result set of its own as a load of the folder reads them.
class Recording {
public:
    // `options`: further options of the tool, before the folder.
    Recording(const std::string& kinds, const std::string& points, const std::vector<std::string>& options = {})
    {
        Store::LoadManager::getInstance().getBrickletReader();
        m_path = m_folder.file("recording");
        std::vector<std::string> arguments = {"--kinds",    kinds, "--points",   points,
                                              "--interims", "0",   "--manifest", m_folder.file("manifest.txt")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(m_path);
        const ProgramRun run = runProgram(SAMPLEDATA_PROGRAM, arguments, ProgramOptions());
        if (run.exitCode != 0) {
            throw std::runtime_error("sampledata failed: " + run.output);
        }
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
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

    const std::string& path() const { return m_path; }
    // Every bricklet of the type, in reading order.
    std::vector<Store::BrickletDescriptor*> findAll(int type) const
    {
        std::vector<Store::BrickletDescriptor*> found;
        for (Store::BrickletDescriptor* bricklet : m_bricklets) {
            if (bricklet->getBrickletType() == type) {
                found.push_back(bricklet);
            }
        }
        return found;
    }
    Store::BrickletDescriptor* find(int type) const
    {
        const std::vector<Store::BrickletDescriptor*> found = findAll(type);
        return found.empty() ? nullptr : found.front();
    }

private:
    TemporaryFolder m_folder;
    std::string m_path;
    std::vector<std::unique_ptr<Store::ExpResult>> m_results;
    std::vector<Store::BrickletDescriptor*> m_bricklets;
};

}  // namespace KindFixtures

#endif

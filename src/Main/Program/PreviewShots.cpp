// previewshots <folder> <out>: loads the result files of the folder as the program does, previews the
// first bricklet of each bricklet type through the preview manager in an offscreen slot of 600 × 400
// pixels (with axes and captions) and writes the picture as "<type name>.png" into the output folder
// ('/' in a type name becomes '-'), an SPM image with the positions of the operations linked to it.
// Types whose preview cannot be made are listed as skipped.
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/PreviewInterfaces.h"
#include "Main/Strings/StringConversions.h"

#include "Base/Names/UserManager.h"
#include "Store/Kestrelle/Descriptor/BrickletDescriptor.h"
#include "Store/Kestrelle/Loading/LoadManager.h"
#include "Store/Kestrelle/ResultSets/ExpResultManager.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>
#include <thread>

namespace {

// The slot a preview is painted in, as a preview slot paints its active id.
class ShotSlot : public QWidget {
public:
    ShotSlot(Main::Previewer* shown, int shownId) : previewer(shown), id(shownId)
    {
        resize(600, 400);
        setAttribute(Qt::WA_DontShowOnScreen);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        previewer->paint(&painter, id, rect());
    }

private:
    Main::Previewer* previewer;
    int id;
};

void reportWarning(const QString& title, const QString& text)
{
    std::cerr << title.toStdString() << ": " << QString(text).replace('\n', ' ').toStdString() << "\n";
}

bool loadFolder(const std::string& folder)
{
    Store::LoadManager& manager = Store::LoadManager::getInstance();
    manager.startLoadDirectory(Base::String(folder, false), true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    // The load is reported as running once it has begun: a short wait for that, then for its end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (manager.isLoading()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: previewshots <folder> <out>\n";
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::cerr << "previewshots: cannot make the folder " << argv[2] << "\n";
        return 1;
    }
    Base::UserManager::getInstance().login(L"previewshots", L"");
    if (!loadFolder(argv[1])) {
        std::cerr << "previewshots: the folder " << argv[1] << " did not load in time\n";
        return 1;
    }

    // The first bricklet of each type, in type order.
    std::map<int, Store::BrickletDescriptor*> firstOfType;
    Store::ExpResultManager& results = Store::LoadManager::getInstance().getExperimentResults();
    void* context = nullptr;
    Store::BrickletDescriptor* bricklet = nullptr;
    for (bool more = results.findFirstBricklet(&context, nullptr, &bricklet); more;
         more = results.findNextBricklet(context, &bricklet)) {
        firstOfType.emplace(bricklet->getBrickletType(), bricklet);
    }
    results.findCloseBricklet(&context);

    Main::PreviewManager& manager = Main::PreviewManager::getInstance();
    Main::PreviewManager::setWarningFunction(reportWarning);
    int written = 0;
    for (const auto& [type, first] : firstOfType) {
        const QString typeName = Main::toQString(Store::BrickletDescriptor::brickletTypeToString(
            static_cast<Store::BrickletDescriptor::enBrickletType>(type)));
        Main::Previewer* previewer = manager.createPreviewer(first, false);
        if (previewer == nullptr) {
            std::cout << "skipped: " << typeName.toStdString() << "\n";
            continue;
        }
        previewer->setRunScanCycleShown(true);
        previewer->setChannelNameShown(true);
        // An SPM image shows the positions of the operations linked to it.
        if (auto* spm = dynamic_cast<Main::PreviewSpmImageProperties*>(previewer)) {
            spm->setOperationPositionsShown(true);
        }
        {
            ShotSlot slot(previewer, previewer->getFirstId());
            slot.show();
            // The scales are placed while the first painting runs; the second shows them.
            slot.repaint();
            slot.repaint();
            const QString file = QDir(out).filePath(QString(typeName).replace('/', '-') + QStringLiteral(".png"));
            if (!slot.grab().save(file, "PNG")) {
                std::cerr << "previewshots: cannot write " << file.toStdString() << "\n";
                return 1;
            }
            std::cout << "written: " << file.toStdString() << "\n";
            ++written;
            previewer->closeSlotWidgets(&slot);
        }
        manager.removePreviewer(previewer);
    }
    manager.clear();
    std::cout << written << " previews written\n";
    return 0;
}

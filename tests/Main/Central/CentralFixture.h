#ifndef TESTS_MAIN_CENTRAL_CENTRALFIXTURE_H
#define TESTS_MAIN_CENTRAL_CENTRALFIXTURE_H

// A shown strip of 1000 × 300 pixels (spacing 3, slot step 303: slots at 3, 306, 609, 912, …) and the
// helpers its tests share: slots made through the strip's own drop logic, drag events sent to it,
// and the decision traces it writes.

#include "Main/Central/CentralWidget.h"
#include "Main/Previewers/DecisionMask.h"
#include "Main/Previewers/PreviewManager.h"
#include "Main/Previewers/PreviewMimeData.h"
#include "Main/Previewers/PreviewSlot.h"

#include "Support/TestPreviewer.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CentralTest {

inline std::vector<std::string>& traces()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void recordTrace(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtDebugMsg && text.startsWith("CentralWidget: decision:")) {
        traces().push_back(text.toStdString());
    }
}

class StripTest : public testing::Test {
protected:
    StripTest()
    {
        traces().clear();
        m_previousHandler = qInstallMessageHandler(recordTrace);
        strip = std::make_unique<Main::CentralWidget>();
        strip->resize(1000, 300);
        strip->show();
        QApplication::processEvents();
    }

    ~StripTest() override
    {
        strip.reset();
        Main::PreviewManager::getInstance().clear();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        qInstallMessageHandler(m_previousHandler);
    }

    Main::PreviewManager& manager() { return Main::PreviewManager::getInstance(); }
    QVector<Main::PreviewSlot*>& slotList() { return strip->getPreviewSlots(); }

    // A new slot at the end of the strip showing a new previewer.
    TestPreviewer* appendShown(QVector<QVariant> values = {QVariant(0)}, const Store::BrickletDescriptor* bricklet = nullptr)
    {
        TestPreviewer* previewer = TestPreviewer::create(bricklet, std::move(values));
        EXPECT_EQ(strip->insertPreviewer(previewer, QPoint()), 8);
        return previewer;
    }

    // Lays the strip out as painting does (the arrows follow the slots' previous geometries).
    void layOut()
    {
        strip->repaint();
        strip->repaint();
    }

    QVector<int> idsOf(int index) { return slotList().at(index)->getPreviewerIds(); }

    // Sends a drag entering at the position; whether the strip accepted it.
    bool enter(QMimeData* data, const QPoint& position)
    {
        QDragEnterEvent event(position, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
        return event.isAccepted();
    }
    void move(QMimeData* data, const QPoint& position)
    {
        QDragMoveEvent event(position, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
    }
    void drop(QMimeData* data, const QPoint& position)
    {
        QDropEvent event(position, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip.get(), &event);
    }

    // The slot's decision mask as after a drag stayed at the position long enough: the mask's timer
    // fired and the slot painted, which chooses the operation under the position.
    void chooseOnMask(Main::PreviewSlot* slot, int operations, const QPoint& position)
    {
        slot->showDecisionMask(operations, position);
        slot->getDecisionMask()->slot_timerElapsed();
        slot->repaint();
    }
    // A drag move after which the drag stays: every mask it started shows its regions.
    void moveAndStay(QMimeData* data, const QPoint& position)
    {
        move(data, position);
        for (Main::PreviewSlot* slot : slotList()) {
            if (slot->getDecisionMask()->isArmed()) {
                slot->getDecisionMask()->slot_timerElapsed();
                slot->repaint();
            }
        }
    }

    std::unique_ptr<Main::CentralWidget> strip;

private:
    QtMessageHandler m_previousHandler = nullptr;
};

inline std::unique_ptr<QMimeData> dragged(const char* format, int64_t id)
{
    return std::make_unique<Main::PreviewMimeData>(format, id);
}

}  // namespace CentralTest

#endif

/*
 * Collects Qt messages in a process-wide list through a message handler that the fixture installs
 * before each test and removes after it. Tests derive from the fixture, place a plain or a
 * tool-offering previewer in a slot, and then read back either the texts of the list or the public
 * fields in which the tool previewer noted the slot's calls. The preview manager is a singleton
 * shared by all tests, so the fixture empties it on both sides of each one.
 */
#ifndef TESTS_MAIN_PREVIEWERS_SLOTTESTSUPPORT_H
#define TESTS_MAIN_PREVIEWERS_SLOTTESTSUPPORT_H

// What the preview slot's tests share: the Qt messages recorded while a test runs, a previewer with
// mouse tools that records what the slot asks of it, and a fixture that empties the preview manager.

#include "Main/Previewers/PreviewManager.h"

#include "Support/TestPreviewer.h"

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace SlotTestSupport {

struct Trace {
    QtMsgType type;
    std::string text;
};

// An inline function has a single static list, even when several test sources include this header.
inline std::vector<Trace>& recordedTraces()
{
    static std::vector<Trace> traces;
    return traces;
}

// Qt ends the process once a handler returns from a fatal message. The recorded list would be lost
// with it, so the text is printed first.
inline void recordSlotTrace(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    recordedTraces().push_back({type, text.toStdString()});
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
}

inline std::vector<std::string> traceTexts()
{
    std::vector<std::string> texts;
    for (const Trace& trace : recordedTraces()) {
        texts.push_back(trace.text);
    }
    return texts;
}

// Offers the tools it is given and records every call the slot makes of them.
class ToolPreviewer : public TestPreviewer {
public:
    // Each place holds a single 0 as its content. The offered tools go into the inherited list,
    // where the slot looks for them.
    explicit ToolPreviewer(QList<int> offered, int places = 1)
        : TestPreviewer(nullptr, QVector<QVariant>(places, QVariant(0)))
    {
        tools = std::move(offered);
    }

    void setHorizontalDragActive(bool active) override { horizontalActive = active; }
    bool isHorizontalDragActive() override { return horizontalActive; }
    // The step is noted whether or not a drag is active, so a call at the wrong time shows up in
    // the list; the vertical twin works alike.
    void dragHorizontally(int dx) override { horizontalSteps.push_back(dx); }
    void setVerticalDragActive(bool active) override { verticalActive = active; }
    bool isVerticalDragActive() override { return verticalActive; }
    void dragVertically(int dy) override { verticalSteps.push_back(dy); }
    void setToolTipActive(bool active) override { toolTipActive = active; }
    bool isToolTipActive() override { return toolTipActive; }
    // Always has a tip, and its text depends on x alone: x = 12 gives "value at 12". A test can
    // tell from it which position arrived.
    bool getToolTip(QPointF position, QString& text) override
    {
        text = QString("value at %1").arg(position.x());
        return true;
    }
    bool needsPropertySheetUpdate() override { return sheetUpdates; }
    void paint(QPainter* painter, int id, const QRect& target) override
    {
        // Stands in for a picture that cannot be drawn, so a test can see how the slot copes with
        // an exception while painting.
        if (throwOnPaint) {
            throw std::runtime_error("no picture");
        }
        TestPreviewer::paint(painter, id, target);
    }

    bool horizontalActive = false;
    bool verticalActive = false;
    bool toolTipActive = false;
    bool sheetUpdates = false;
    bool throwOnPaint = false;
    std::vector<int> horizontalSteps;
    std::vector<int> verticalSteps;
};

// Every test starts with an empty preview manager and records the Qt messages.
class SlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before the handler is installed, so messages caused by the emptying are not
        // recorded.
        Main::PreviewManager::getInstance().clear();
        recordedTraces().clear();
        previousHandler = qInstallMessageHandler(recordSlotTrace);
    }
    void TearDown() override
    {
        // The reverse order of SetUp(): the handler goes first, then the manager is emptied
        // unrecorded.
        qInstallMessageHandler(previousHandler);
        Main::PreviewManager::getInstance().clear();
    }

    static Main::PreviewManager& manager() { return Main::PreviewManager::getInstance(); }

    static TestPreviewer* makePreviewer(int places = 1)
    {
        return TestPreviewer::create(nullptr, QVector<QVariant>(places, QVariant(0)));
    }

    static void savePicture(const QImage& picture, const char* name)
    {
        QDir().mkpath(KESTRELLE_TEST_PICTURE_DIR);
        // A failed ASSERT leaves this helper only; the calling test is marked as failed but goes
        // on.
        ASSERT_TRUE(picture.save(QString(KESTRELLE_TEST_PICTURE_DIR) + "/" + name));
    }

private:
    QtMessageHandler previousHandler = nullptr;
};

}  // namespace SlotTestSupport

#endif

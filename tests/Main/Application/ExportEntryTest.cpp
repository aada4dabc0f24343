// The export entry with the test plug-ins: one export at a time, the events as the GUI sees them,
// cancelling, and the load queue held while an export walks the loaded sets.
#include "ApplicationFixture.h"

#include "Base/Logging/LogManager.h"
#include "Foundation/Export/ExporterOperationEvent.h"
#include "Foundation/PlugIns/fixtures/TestControl.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/MainLog.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// Each test begins with an application that has no export running and an empty journal, and ends
// with no exporter waiting. The constructor and destructor keep these two promises, so a test can
// start an export at once.
class ExportEntryTest : public ApplicationTest {
protected:
    ExportEntryTest()
    {
        // The tests look for "Start export" and "Cancel export" among the Info messages, so the
        // package has to log at that level before the application is made.
        m_log.setLevel(Base::Errlog, Main::getPackageName(), Base::Info);
        // The journal and the behaviour are static state of TestControl and outlive a test.
        // Without the reset, a blocking behaviour set by one test would still hold in the next.
        TestControl::clearJournal();
        TestControl::setExportBehaviour(TestControl::ExportBehaviour());
        Main::Application& application = makeApplication();
        // Each signal becomes one line of text, so type 2 at 40 percent reads "export 2 40". The
        // direct connection writes it within the emission, which keeps the journal in the order of
        // the signals.
        QObject::connect(
            &application, &Main::Application::sig_exportStateChanged, &application,
            [this](int type, int percent) { note("export " + std::to_string(type) + " " + std::to_string(percent)); },
            Qt::DirectConnection);
        // The connection posts the current state to the new receiver; it arrives here, before a test
        // starts an export, so that it cannot fall among the export's own events.
        QCoreApplication::sendPostedEvents(&application);
        // Comparing the whole list also fails when the state arrives twice or not at all. Type 1
        // is the state without a running export: 0 percent here, 100 after a completion.
        EXPECT_EQ(exportEvents(), std::vector<std::string>{"export 1 0"});
        forgetJournal();
    }

    ~ExportEntryTest() override
    {
        // A failed test must not leave an export waiting.
        TestControl::openGate();
        if (m_application && m_application->getSession() != nullptr) {
            // The wait has to follow openGate(): an exporter still held at the gate would not end,
            // and the wait would not return.
            m_application->getSession()->waitForExporterTermination(L"");
        }
    }

    std::vector<std::string> exportEvents() { return journalOf("export"); }

    // The tests need only a non-null address. The static variable keeps it valid after
    // startExport() has returned, while the export still runs.
    static void* selection()
    {
        static int exportSelection = 0;
        return &exportSelection;
    }

    // An export with this behaviour stays at the gate until openGate() or a cancel lets it go,
    // which gives a test a stretch of time in which the export surely runs.
    static TestControl::ExportBehaviour blocking(std::vector<int> progress = {})
    {
        TestControl::ExportBehaviour behaviour;
        behaviour.block = true;
        behaviour.progress = std::move(progress);
        return behaviour;
    }
};

TEST_F(ExportEntryTest, ProgressAndCompletionReachTheGuiAsTypeAndPercent)
{
    TestControl::ExportBehaviour behaviour;
    behaviour.progress = {40, 150};
    TestControl::setExportBehaviour(behaviour);
    ASSERT_TRUE(m_application->startExport("Duduvarur", "/out/today", selection()));
    EXPECT_THAT(m_log.getErrlogMessages(Base::Info),
                Contains("Application: Start export by >Duduvarur< to >/out/today<"));
    // A true result of startExport() means only that the export was accepted. Its end shows once
    // events are served, hence the wait before the journal is read.
    ASSERT_TRUE(serveUntil([this] { return !m_application->isExporting(); }));
    // Type 0 is the start, 2 a progress report and 1 the end. The 150 comes through as it was
    // reported: the percentage is not cut to 100.
    EXPECT_THAT(exportEvents(), ElementsAre("export 0 0", "export 2 40", "export 2 150", "export 1 100"));
    EXPECT_EQ(m_application->getExportState(), 1);
    EXPECT_THAT(TestControl::getJournal(), Contains(testing::HasSubstr("Duduvarur runExport /out/today")));
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(ExportEntryTest, ASecondExportIsRefusedFromTheStartUntilCompletion)
{
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_application->startExport("Duduvarur", "/out", selection()));
    // At once after the start, whether or not "initiated" has arrived, and while the export runs.
    EXPECT_TRUE(m_application->isExporting());
    EXPECT_FALSE(m_application->startExport("Alpha", "/other", selection()));
    // The first refusal came right after the start. Once the exporter stands at the gate it is
    // certainly running, so the second attempt covers the other phase.
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    EXPECT_FALSE(m_application->startExport("Alpha", "/other", selection()));
    ASSERT_EQ(m_boxes.size(), 2u);
    for (const RecordedBox& box : m_boxes) {
        EXPECT_EQ(box.kind, Main::MessageBoxKind::Warning);
        EXPECT_EQ(box.title, "Export");
        EXPECT_EQ(box.text, "Failed to initiate export - exporter is active");
    }
    EXPECT_THAT(m_log.getErrlogMessages(Base::Warning),
                Contains("Application: Failed to initiate export - exporter is active"));

    TestControl::openGate();
    ASSERT_TRUE(serveUntil([this] { return !m_application->isExporting(); }));
    // The blocking behaviour is still set. With the default one back in place, the next export
    // does not depend on the gate.
    TestControl::setExportBehaviour(TestControl::ExportBehaviour());
    EXPECT_TRUE(m_application->startExport("Alpha", "/other", selection()));
    ASSERT_TRUE(serveUntil([this] { return !m_application->isExporting(); }));
}

TEST_F(ExportEntryTest, ARefusedExportIsExplainedAndChangesNothing)
{
    // This refusal names the exporter and the target folder, unlike the one for an active
    // exporter, and the box and the log carry the same text.
    EXPECT_FALSE(m_application->startExport("Nobody", "/data/out", selection()));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, "Failed to initiate export by >Nobody< to >/data/out<");
    EXPECT_THAT(m_log.getErrlogMessages(Base::Warning),
                Contains("Application: Failed to initiate export by >Nobody< to >/data/out<"));
    EXPECT_FALSE(m_application->isExporting());
    // Nothing runs: the next start works.
    EXPECT_TRUE(m_application->startExport("Duduvarur", "/data/out", selection()));
    ASSERT_TRUE(serveUntil([this] { return !m_application->isExporting(); }));
}

TEST_F(ExportEntryTest, OnlyTheRunningExportersCancelStopsItAndOnlyWhileItRuns)
{
    TestControl::setExportBehaviour(blocking({40}));
    ASSERT_TRUE(m_application->startExport("Duduvarur", "/out", selection()));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    // cancelExportBy() acts only when the name is that of the running exporter. Here "Duduvarur"
    // runs, so "Alpha" neither stops it nor leaves a line in the log.
    m_application->cancelExportBy("Alpha");
    EXPECT_TRUE(m_application->isExporting());
    EXPECT_THAT(m_log.getErrlogMessages(Base::Info), Not(Contains(testing::HasSubstr("Cancel export"))));

    m_application->cancelExport();
    EXPECT_THAT(m_log.getErrlogMessages(Base::Info), Contains("Application: Cancel export by >Duduvarur< to >/out<"));
    // The gate is still closed here, so the cancel itself has to release the waiting exporter.
    ASSERT_TRUE(serveUntil([this] { return !m_application->isExporting(); }));
    // A cancelled export ends with the same "export 1 100" as a finished one. A receiver of the
    // signal cannot tell the two apart by type and percent.
    EXPECT_THAT(exportEvents(), ElementsAre("export 0 0", "export 2 40", "export 1 100"));

    // After completion a cancel does nothing and says nothing.
    const size_t lines = m_log.getErrlogMessages(Base::Info).size();
    m_application->cancelExport();
    m_application->cancelExportBy("Duduvarur");
    EXPECT_EQ(m_log.getErrlogMessages(Base::Info).size(), lines);
}

TEST_F(ExportEntryTest, AnUnknownEventTypeIsLoggedAndLeavesTheStateAlone)
{
    // The event goes straight to the handler, with no export behind it. Its type 5 lies outside
    // the 0, 1 and 2 that a normal run brings.
    m_application->handleExporterOperationEvent(
        Kestrelle::ExporterOperationEvent(static_cast<Kestrelle::ExporterOperationEvent::EventType>(5)));
    EXPECT_FALSE(m_application->isExporting());
    EXPECT_EQ(m_application->getExportState(), 1);
    EXPECT_TRUE(exportEvents().empty());
    EXPECT_THAT(m_log.getErrlogMessages(Base::Warning), Contains("Application: Ignored exporter event of type 5"));
}

TEST_F(ExportEntryTest, NoQueuedLoadStartsWhileAnExportRuns)
{
    const std::string folder = writeSampleFolder("held");
    TestControl::setExportBehaviour(blocking());
    ASSERT_TRUE(m_application->startExport("Duduvarur", "/out", selection()));
    ASSERT_TRUE(TestControl::waitUntilSomeoneAtGate());
    ASSERT_TRUE(m_application->queueFileList(QString::fromStdString(folder + "/Sample-Chain1_0001.zelb")));
    ASSERT_TRUE(m_application->queueFolder(QString::fromStdString(folder)));
    // Serving events gives the queue its chance to start a load. Without this, the next two checks
    // would pass even if nothing held the queue back.
    QCoreApplication::processEvents();
    // State 2 is the one without a load in progress. The application is still not idle, since an
    // export runs and two entries wait.
    EXPECT_EQ(m_application->getLoadState(), 2);
    EXPECT_FALSE(m_application->isIdle());

    TestControl::openGate();
    // No further entry is queued after the gate opens, so the end of the export alone has to set
    // the queue going.
    ASSERT_TRUE(serveUntilIdle());
    const std::vector<std::string> statuses = journalOf("status");
    // The file was queued before the folder, yet the folder loads first: holding the queue does
    // not change the precedence of folders over file lists.
    EXPECT_THAT(statuses,
                ElementsAre("status Loading folder '" + folder + "' 2000",
                            "status Loading file '" + folder + "/Sample-Chain1_0001.zelb' 2000"));
}

}  // namespace

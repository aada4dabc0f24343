/*
 * Provides a minimal property sheet and previewers that log what is asked of them, for tests of
 * the PropertySheet base itself. TestSheet supplies the header, setup and update functions with as
 * little behaviour as possible. RecordingPreviewer works over either previewer base and turns each
 * setter call into a text, while its getters give fixed answers.
 */
#ifndef TESTS_MAIN_PROPERTYSHEETS_SHEETFIXTURES_H
#define TESTS_MAIN_PROPERTYSHEETS_SHEETFIXTURES_H

#include "Main/Preview/CurvePreviewer.h"
#include "Main/Preview/PreviewProperties.h"
#include "Main/Previewers/PreviewSlot.h"
#include "Main/Previewers/Previewer.h"
#include "Main/PropertySheets/PropertySheet.h"

#include <QFont>
#include <QLabel>
#include <QString>

#include <string>
#include <vector>

namespace Main {

// A form of the tests: a title label as its header (or none), a size of 350 by 210.
class TestSheet : public PropertySheet {
public:
    // Without a header the pointer stays null, and getHeaderWidget then returns null. The label
    // has the sheet as its parent, which deletes it.
    explicit TestSheet(QWidget* parent, bool withHeader = true) : PropertySheet(parent)
    {
        resize(350, 210);
        if (withHeader) {
            header = new QLabel(QStringLiteral("Simple Curve Properties"), this);
            QFont font = header->font();
            font.setPointSize(12);
            font.setBold(true);
            header->setFont(font);
            header->setGeometry(10, 30, 260, 24);
        }
    }

    QWidget* getHeaderWidget() override { return header; }
    // The expanded state is read here, so a test that wants a shrunk start calls setExpanded
    // before setupForm.
    void setupForm() override { createAnimation(isExpanded()); }
    // Counts the calls and fills nothing in.
    void updateProperties() override { ++updates; }

    QLabel* header = nullptr;
    int updates = 0;
};

// Writes down what the sheet asks of it.
template <class PreviewerBase>
class RecordingPreviewer : public PreviewerBase {
public:
    std::vector<std::string> calls;

    QString getRunScanCycle() override { return QStringLiteral("3-7"); }
    QString getChannelGroupName() override { return QStringLiteral("Z"); }
    // The std::string is needed because two C strings cannot be joined with a plus; true gives
    // "logarithmic on".
    void setLogarithmicScaled(bool logarithmic) override { calls.push_back(std::string("logarithmic ") + flag(logarithmic)); }

    void setRunScanCycleShown(bool shown) override { calls.push_back(std::string("runScanCycle ") + flag(shown)); }
    void setChannelNameShown(bool shown) override { calls.push_back(std::string("channelName ") + flag(shown)); }
    void setAxesShown(bool shown) override { calls.push_back(std::string("axes ") + flag(shown)); }
    // Getters do not follow the setters: after setAxesShown(true) isAxesShown still answers false.
    bool isRunScanCycleShown() const override { return false; }
    bool isChannelNameShown() const override { return false; }
    bool isAxesShown() const override { return false; }
    bool isLogarithmicScalingAvailable() const override { return true; }
    bool isLogarithmicScaled() const override { return false; }

private:
    static const char* flag(bool value) { return value ? "on" : "off"; }
};

class RecordingCurvePreviewer : public RecordingPreviewer<CurvePreviewer> {
public:
    void updateScales() override { calls.push_back("updateScales"); }
    void refreshScale() override { calls.push_back("refreshScale"); }
};

using RecordingPlainPreviewer = RecordingPreviewer<Previewer>;

}  // namespace Main

#endif

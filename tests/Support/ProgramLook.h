#ifndef TESTS_SUPPORT_PROGRAMLOOK_H
#define TESTS_SUPPORT_PROGRAMLOOK_H

// The program's look for the time of one test: Fusion under the application's style sheet, as
// the program sets them up. Both are put back afterwards.

#include "Support/GuiTestApplication.h"

#include <QApplication>
#include <QFile>
#include <QString>
#include <QStyle>
#include <QStyleFactory>
#include <QTextStream>

namespace GuiTest {

class ProgramLook {
public:
    ProgramLook()
    {
        QApplication& app = application();
        m_previousSheet = app.styleSheet();
        m_previousStyle = QApplication::style()->objectName();
        QFile file(QStringLiteral(":/Style/StyleSheets/SolidAnthrazit/CSS_File"));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            m_styleSheet = QTextStream(&file).readAll();
        }
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        app.setStyleSheet(m_styleSheet);
    }
    ~ProgramLook()
    {
        application().setStyleSheet(m_previousSheet);
        QApplication::setStyle(QStyleFactory::create(m_previousStyle));
    }
    ProgramLook(const ProgramLook&) = delete;
    ProgramLook& operator=(const ProgramLook&) = delete;

    // Empty when the program's resources are not linked in.
    const QString& getStyleSheet() const { return m_styleSheet; }

private:
    QString m_styleSheet;
    QString m_previousSheet;
    QString m_previousStyle;
};

}  // namespace GuiTest

#endif

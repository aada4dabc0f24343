/*
 * Builds the about box and the list of plug-in modules. The about text is put together as HTML
 * from the program's own version record and the private builds of two libraries, and a record that
 * cannot be read leaves gaps in the text instead of stopping the dialog. The plug-in list takes
 * its records and folder from the running application's session, or from the caller through the
 * second constructor. Both dialogs are filled completely while they are constructed and do not
 * refresh themselves afterwards.
 */
#include "Main/MainWindow/AboutDialog.h"

#include "Base/Config/Configuration.h"
#include "Base/Config/VersionInfo.h"
#include "Foundation/Session/Session.h"
#include "Main/Application/Application.h"
#include "Main/Strings/StringConversions.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

// KESTRELLE_COMPILER_TEXT, written by the build.
#include "MainWindow/CompilerText.h"

namespace Main {

namespace {

// A version record's private build, empty when the record cannot be read.
QString privateBuildOf(const Base::String& directory, const wchar_t* module)
{
    // A library that cannot be read leaves its place in the box blank, so with both missing the
    // line reads "(Foundation , Store )".
    try {
        const Base::VersionInfo version(directory, module, false);
        return toQString(version.getPrivateBuild());
    } catch (const Base::Exception&) {
        return QString();
    }
}

}  // namespace

// Needs no dialog, being static, and reads the version records anew at each call.
QString AboutDialog::createText()
{
    QString company;
    QString product;
    QString version;
    QString privateBuild;
    QString copyright;
    // One try covers the whole record: if opening it throws, the other four texts stay empty and
    // only the product gets a fixed name, so the heading still names the program.
    try {
        const Base::VersionInfo own;
        company = toQString(own.getCompanyName());
        product = toQString(own.getProductName());
        version = toQString(own.getFullProductVersion());
        privateBuild = toQString(own.getPrivateBuild());
        copyright = toQString(own.getCopyright());
    } catch (const Base::Exception&) {
        product = QStringLiteral("Kestrelle");
    }
    Base::String libraries = Base::Configuration::getInstance().getInstallationPath();
    // The separator is added only where it is lacking: "/opt/k" and "/opt/k/" both end as
    // "/opt/k/lib". An empty installation path gets none and gives the relative "lib", not "/lib".
    if (!libraries.empty() && libraries.back() != L'/') {
        libraries += L"/";
    }
    libraries += L"lib";
    const QString foundation = privateBuildOf(libraries, L"Foundation");
    const QString store = privateBuildOf(libraries, L"Store_Kestrelle");
    // Keeps an entry on one line of the label. It takes finished HTML and does not escape it,
    // because the heading passes bold tags; plain values must therefore be escaped by the caller
    // before they get here.
    const auto line = [](const QString& text) {
        return QStringLiteral("<nobr>") + text + QStringLiteral("</nobr><br>");
    };
    QString text = QStringLiteral("<font face=\"Arial\" size=\"3\">");
    text += line(QStringLiteral("<b>") + company.toHtmlEscaped() + QStringLiteral(" ") + product.toHtmlEscaped() +
                 QStringLiteral(" Version ") + version.toHtmlEscaped() + QStringLiteral(" (") +
                 privateBuild.toHtmlEscaped() + QStringLiteral(")</b>"));
    text += line(QStringLiteral("(Foundation ") + foundation.toHtmlEscaped() + QStringLiteral(", Store ") +
                 store.toHtmlEscaped() + QStringLiteral(")"));
    text += line(copyright.toHtmlEscaped() + QStringLiteral(" All rights reserved."));
    text +=
        line(QStringLiteral("This product includes software developed by the Apache Software Foundation (Xerces-C)."));
    text += line(QStringLiteral("This product is based in part on the work of the Qwt project."));
    text += line(QStringLiteral("This product uses the Qt toolkit."));
    text += line(QStringLiteral("This product uses the ADAPTIVE Communication Environment (ACE)."));
    text += line(QStringLiteral("This product is built and installed with CMake."));
    // Stands outside the line helper, so a long compiler text may wrap. The macro has to expand to
    // a string literal, as QStringLiteral accepts nothing else.
    text += QStringLiteral("<p>Plug-in Compiler: ") + QStringLiteral(KESTRELLE_COMPILER_TEXT).toHtmlEscaped();
    text += QStringLiteral("</font>");
    return text;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(this);
    picture->setPixmap(QPixmap(QStringLiteral(":/Images/AboutKestrelle.png")));
    layout->addWidget(picture);
    textLabel = new QLabel(createText(), this);
    // Set explicitly, so that the label does not have to guess from the content whether the text
    // is HTML.
    textLabel->setTextFormat(Qt::RichText);
    textLabel->setMargin(7);
    layout->addWidget(textLabel);
    layout->addStretch();
    auto* row = new QHBoxLayout();
    row->setSpacing(6);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSizeConstraint(QLayout::SetFixedSize);
    // The expanding spacer takes the spare width and so pushes both buttons to the right edge.
    row->addItem(new QSpacerItem(210, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* systemButton = new QPushButton(QStringLiteral("System Information"), this);
    auto* okButton = new QPushButton(QStringLiteral("&OK"), this);
    for (QPushButton* button : {systemButton, okButton}) {
        button->setAutoDefault(true);
        // A dialog has one default button at a time, so the last one set, OK, ends up as the
        // default. Auto-default lets System Information take over the Enter key while it has the
        // focus.
        button->setDefault(true);
        row->addWidget(button);
    }
    layout->addLayout(row);
    // The dialog only passes the request on and stays open; showing the information is up to
    // whoever connects to the signal.
    connect(systemButton, &QPushButton::clicked, this, &AboutDialog::systemInformationRequested);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Must come last: the size hint covers the picture, the text and the buttons only once they
    // are all in the layout.
    setFixedSize(sizeHint());
}

// Returns the HTML source given to the label, tags included, not the text as it appears on screen.
QString AboutDialog::getText() const
{
    return textLabel->text();
}

namespace {

// Without an application or a session the result is empty, and the dialog then shows a table with
// headings but no rows.
std::vector<Kestrelle::Session::PlugInInfo> sessionPlugIns()
{
    Application* application = Application::instance();
    if (application == nullptr || application->getSession() == nullptr) {
        return {};
    }
    return application->getSession()->getPlugInInfo();
}

QString sessionPlugInFolder()
{
    Application* application = Application::instance();
    return application != nullptr ? application->getPlugInPath() : QString();
}

}  // namespace

// Looks up the session's data first and hands it to the other constructor, which does all the
// building.
PlugInDialog::PlugInDialog(QWidget* parent) : PlugInDialog(parent, sessionPlugIns(), sessionPlugInFolder())
{
}

// Works without an application object. The records are read only during construction, so the
// caller need not keep them afterwards.
PlugInDialog::PlugInDialog(QWidget* parent, const std::vector<Kestrelle::Session::PlugInInfo>& records,
                           const QString& plugInFolder)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    auto* layout = new QVBoxLayout(this);
    heading = new QLabel(QStringLiteral("Kestrelle plug-in modules\n(Plug-in directory: %1)")
                             .arg(QDir::toNativeSeparators(QDir(plugInFolder).absolutePath())),
                         this);
    layout->addWidget(heading, 0);
    table = new QTableWidget(this);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(table, 1);
    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(okButton, 0, Qt::AlignHCenter);
    setWindowTitle(QStringLiteral("Plug-in Information"));

    // The column count comes before the labels, because header labels are applied only to columns
    // that already exist.
    table->setColumnCount(6);
    table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Version"), QStringLiteral("Producer"),
                                      QStringLiteral("Type"), QStringLiteral("File"), QStringLiteral("Load State")});
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    for (const Kestrelle::Session::PlugInInfo& info : records) {
        const int row = table->rowCount();
        table->insertRow(row);
        // The load error is used only for a module that failed to load. It follows a line break,
        // which makes that row taller; the rows are fitted to their contents below.
        const QString state = info.loaded ? QStringLiteral("loaded")
                                          : QStringLiteral("not loaded: \n") + QString::fromStdWString(info.loadError);
        // The order must match the header labels above. The file column shows the bare name, so
        // "/a/b/x.so" appears as "x.so".
        const QStringList cells = {QString::fromStdWString(info.name),
                                   QString::fromStdWString(info.version),
                                   QString::fromStdWString(info.producer),
                                   QString::fromStdWString(info.type),
                                   QFileInfo(QString::fromStdWString(info.fileSpec)).fileName(),
                                   state};
        for (int column = 0; column < cells.size(); ++column) {
            // Plain items: the texts show as written, whatever they hold.
            auto* item = new QTableWidgetItem(cells[column]);
            // Enabled alone keeps the text from being greyed out while leaving out the selectable
            // and editable flags.
            item->setFlags(Qt::ItemIsEnabled);
            table->setItem(row, column, item);
        }
    }
    table->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // Runs after the rows are filled, since the widths summed below have to reflect the longest
    // texts.
    table->resizeColumnsToContents();
    table->resizeRowsToContents();
    // Makes the table at least as wide as its columns together: six columns of 80 pixels give 482.
    int width = 2;
    for (int column = 0; column < table->columnCount(); ++column) {
        width += table->columnWidth(column);
    }
    table->setMinimumWidth(width);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::NoSelection);
}

}  // namespace Main

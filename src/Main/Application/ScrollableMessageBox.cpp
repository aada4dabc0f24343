/*
 * Shows modal message boxes for texts that may not fit the screen, and a plain-text window with a
 * single OK button. The four static functions pass their icon to one common routine, which either
 * gives the text to an installed message-box handler or runs a box and returns the button clicked.
 * The constructor builds the widgets but leaves the size open; that is settled at each show from
 * the text and the screen under the mouse. SimpleMessageBox stands apart from this path and sizes
 * its text area whenever a text is set.
 */
#include "Main/Application/ScrollableMessageBox.h"

#include "Main/Application/MessageBoxes.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace Main {

ScrollableMessageBox::ScrollableMessageBox(int icon, const QString& title, const QString& text,
                                           QDialogButtonBox::StandardButtons buttons, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
{
    // The label gets no parent here because the scroll area takes ownership of it in setWidget
    // below.
    textLabel = new QLabel();
    textLabel->setObjectName(QStringLiteral("textLabel"));
    textLabel->setTextInteractionFlags(
        static_cast<Qt::TextInteractionFlags>(style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags)));
    textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textLabel->setOpenExternalLinks(true);
    textLabel->setContentsMargins(2, 0, 0, 0);
    textLabel->setIndent(9);

    iconLabel = new QLabel(this);
    iconLabel->setObjectName(QStringLiteral("iconLabel"));
    // SP_CustomBase stands for "no icon": an icon value outside the four cases leaves it
    // unchanged, and the icon label then stays without a picture.
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase;
    switch (icon) {
    case QMessageBox::Information: standard = QStyle::SP_MessageBoxInformation; break;
    case QMessageBox::Warning: standard = QStyle::SP_MessageBoxWarning; break;
    case QMessageBox::Critical: standard = QStyle::SP_MessageBoxCritical; break;
    case QMessageBox::Question: standard = QStyle::SP_MessageBoxQuestion; break;
    default: break;
    }
    if (standard != QStyle::SP_CustomBase) {
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(standard, nullptr, this).pixmap(size, size));
    }
    iconLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    scrollArea = new QScrollArea(this);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setWidget(textLabel);
    // The label grows with the scroll area's viewport; scroll bars appear once the text needs more
    // room than that.
    scrollArea->setWidgetResizable(true);

    buttonBox = new QDialogButtonBox(buttons, Qt::Horizontal, this);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setCenterButtons(style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this) != 0);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &ScrollableMessageBox::handle_buttonClicked);

    auto* grid = new QGridLayout();
    grid->addWidget(iconLabel, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(scrollArea, 0, 1, 1, 1);
    grid->addWidget(buttonBox, 1, 0, 1, 2);
    // The layout must not force a size of its own on the dialog, since showEvent sets the minimum
    // and the size itself.
    grid->setSizeConstraint(QLayout::SetNoConstraint);
    setLayout(grid);

    if (!title.isEmpty() || !text.isEmpty()) {
        setWindowTitle(title);
        textLabel->setText(text);
    }
    setSizeGripEnabled(true);
    setModal(true);
}

void ScrollableMessageBox::handle_buttonClicked(QAbstractButton* button)
{
    // The standard button's value becomes the dialog's result and so the return value of exec().
    // Closing the window without a button gives QDialog::Rejected, which is 0, the same value as
    // NoButton.
    done(buttonBox->standardButton(button));
}

void ScrollableMessageBox::setDefaultButton(QDialogButtonBox::StandardButton button)
{
    // For NoButton, or a standard button the box does not have, the lookup gives null, which the
    // other overload ignores. That is why callers can pass NoButton when they want no default.
    setDefaultButton(buttonBox->button(button));
}

void ScrollableMessageBox::setDefaultButton(QPushButton* button)
{
    // Only a button of this box may become the default; null and foreign buttons leave the present
    // default and focus as they are.
    if (button == nullptr || !buttonBox->buttons().contains(button)) {
        return;
    }
    button->setDefault(true);
    button->setFocus();
}

QSize ScrollableMessageBox::getSizeLimit(const QRect& available)
{
    // An area of 1920 x 1080 gives 960 x 540, while 1024 x 768 gives 1024 x 384. The width steps
    // down just past the border: 1025 gives 512.
    const int width = available.width() <= 1024 ? available.width() : available.width() / 2;
    return QSize(width, available.height() / 2);
}

void ScrollableMessageBox::showEvent(QShowEvent* event)
{
    // screenAt gives null when the mouse position lies on no screen; the primary screen is used
    // then, and a fixed area of 1024 x 768 if there is none either.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    const QSize limit = getSizeLimit(screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768));
    // The layout is brought up to date first, because the minimum size read next must already
    // cover the icon, the scroll area and the buttons.
    layout()->activate();
    const QSize minimum = layout()->totalMinimumSize();
    setMinimumSize(minimum);
    const QSize text = QFontMetrics(textLabel->font()).size(Qt::TextDontClip, textLabel->text());
    // The text's extent is added to the layout's minimum, then cut to the limit. With a minimum of
    // 200 x 120, a text of 900 x 60 and a limit of 960 x 540, the box becomes 960 x 180 and the
    // text scrolls sideways. Should the limit be below the minimum, the minimum set above wins.
    resize(std::min(minimum.width() + text.width(), limit.width()),
           std::min(minimum.height() + text.height(), limit.height()));
    QDialog::showEvent(event);
}

int ScrollableMessageBox::run(int icon, QWidget* parent, const QString& title, const QString& text,
                              QDialogButtonBox::StandardButtons buttons,
                              QDialogButtonBox::StandardButton defaultButton)
{
    // With a handler installed no dialog is built, so nothing waits for a click. Callers must
    // therefore treat 0 as "no button chosen". Icons other than warning, critical and question are
    // passed on as information.
    if (hasMessageBoxHandler()) {
        const MessageBoxKind kind = icon == QMessageBox::Warning    ? MessageBoxKind::Warning
                                    : icon == QMessageBox::Critical ? MessageBoxKind::Critical
                                    : icon == QMessageBox::Question ? MessageBoxKind::Question
                                                                    : MessageBoxKind::Information;
        showMessageBox(kind, title, text);
        return 0;
    }
    ScrollableMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    // Blocks in a nested event loop until a button is clicked or the box is closed.
    return box.exec();
}

int ScrollableMessageBox::information(QWidget* parent, const QString& title, const QString& text,
                                      QDialogButtonBox::StandardButtons buttons,
                                      QDialogButtonBox::StandardButton defaultButton)
{
    return run(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

int ScrollableMessageBox::warning(QWidget* parent, const QString& title, const QString& text,
                                  QDialogButtonBox::StandardButtons buttons,
                                  QDialogButtonBox::StandardButton defaultButton)
{
    return run(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

int ScrollableMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                   QDialogButtonBox::StandardButtons buttons,
                                   QDialogButtonBox::StandardButton defaultButton)
{
    return run(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

int ScrollableMessageBox::critical(QWidget* parent, const QString& title, const QString& text,
                                   QDialogButtonBox::StandardButtons buttons,
                                   QDialogButtonBox::StandardButton defaultButton)
{
    return run(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

SimpleMessageBox::SimpleMessageBox(const QString& title, const QString& text, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setWindowTitle(title);
    // The text edit is created in setupUi, so setText must come after it.
    setupUi();
    setText(text);
}

SimpleMessageBox::SimpleMessageBox(const QString& text, QWidget* parent)
    : SimpleMessageBox(QStringLiteral("Messages"), text, parent)
{
}

void SimpleMessageBox::setupUi()
{
    if (objectName().isEmpty()) {
        setObjectName(QStringLiteral("SimpleMessageBox"));
    }
    auto* vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(6);
    vboxLayout->setContentsMargins(2, 2, 2, 2);
    textEdit = new QTextEdit(this);
    textEdit->setObjectName(QStringLiteral("textEdit"));
    textEdit->setReadOnly(true);
    // Lines are not wrapped, so the width measured in setText is that of the longest line.
    textEdit->setLineWrapMode(QTextEdit::NoWrap);
    vboxLayout->addWidget(textEdit);
    auto* hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto* ok = new QPushButton(tr("&OK"), this);
    ok->setObjectName(QStringLiteral("Ok"));
    // The shortcut is set explicitly, so it stays Alt+O even if a translation of the label carries
    // another mnemonic.
    ok->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    ok->setDefault(false);
    // Without default and auto-default, the Enter key does not close the window through this
    // button.
    ok->setAutoDefault(false);
    ok->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    hboxLayout->addWidget(ok);
    // The expanding spacers on both sides keep the button centred.
    hboxLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout->addLayout(hboxLayout);
    // OK ends the dialog through reject, so its result is 0 just as when the window is closed.
    connect(ok, &QPushButton::clicked, this, &QDialog::reject);
}

void SimpleMessageBox::setText(const QString& text)
{
    textEdit->setPlainText(text);
    // The text is measured as the edit holds it, in the edit's own font. A longest line of 300
    // pixels gives a minimum width of 324; each call replaces the earlier minimum, so a shorter
    // text lowers it again.
    const QSize size = QFontMetrics(textEdit->font()).size(Qt::TextDontClip, textEdit->toPlainText());
    textEdit->setMinimumWidth(size.width() + 24);
}

}  // namespace Main

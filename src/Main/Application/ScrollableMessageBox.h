#ifndef MAIN_SCROLLABLEMESSAGEBOX_H
#define MAIN_SCROLLABLEMESSAGEBOX_H

#include <QDialog>
#include <QDialogButtonBox>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextEdit;

namespace Main {

// A message box for texts too long for QMessageBox: icon, text in a scroll area, button row. When
// shown it sizes itself to its text within half the screen under the mouse (the whole width on a
// screen of 1024 pixels or less).
class ScrollableMessageBox : public QDialog {
    Q_OBJECT

public:
    // icon: a QMessageBox::Icon value (1 information, 2 warning, 3 critical, 4 question); any other
    // shows none.
    ScrollableMessageBox(int icon, const QString& title, const QString& text,
                         QDialogButtonBox::StandardButtons buttons, QWidget* parent = nullptr);

    // Each runs a modal box and returns the standard button clicked, 0 when it was closed without
    // one. While a message-box handler is set (setMessageBoxHandler) the handler takes the text
    // instead and 0 is returned.
    static int information(QWidget* parent, const QString& title, const QString& text,
                           QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                           QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int warning(QWidget* parent, const QString& title, const QString& text,
                       QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                       QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int question(QWidget* parent, const QString& title, const QString& text,
                        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                        QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);
    static int critical(QWidget* parent, const QString& title, const QString& text,
                        QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok,
                        QDialogButtonBox::StandardButton defaultButton = QDialogButtonBox::NoButton);

    // The button becomes the default and takes the focus; a button not in the box is ignored.
    void setDefaultButton(QDialogButtonBox::StandardButton button);
    void setDefaultButton(QPushButton* button);

    // Half the available area, the whole width when it is 1024 pixels or less.
    static QSize getSizeLimit(const QRect& available);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void handle_buttonClicked(QAbstractButton* button);

private:
    static int run(int icon, QWidget* parent, const QString& title, const QString& text,
                   QDialogButtonBox::StandardButtons buttons, QDialogButtonBox::StandardButton defaultButton);

    QLabel* textLabel;
    QScrollArea* scrollArea;
    QLabel* iconLabel;
    QDialogButtonBox* buttonBox;
};

// A plain text in a read-only text area, wide enough for its longest line, with one OK button.
class SimpleMessageBox : public QDialog {
    Q_OBJECT

public:
    SimpleMessageBox(const QString& title, const QString& text, QWidget* parent = nullptr);
    // Titled "Messages".
    explicit SimpleMessageBox(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);

private:
    void setupUi();

    QTextEdit* textEdit = nullptr;
};

}  // namespace Main

#endif

#ifndef MAIN_MESSAGEBOXES_H
#define MAIN_MESSAGEBOXES_H

#include <QString>

#include <functional>

namespace Main {

// The application's own modal boxes (one OK button, no parent). Every box of the application
// goes through showMessageBox, so that a caller that must not block (the screenshot run, tests)
// can take the boxes in place of showing them.
enum class MessageBoxKind { Information, Warning, Critical, Question };

using MessageBoxHandler = std::function<void(MessageBoxKind kind, const QString& title, const QString& text)>;

void showMessageBox(MessageBoxKind kind, const QString& title, const QString& text);
// Replaces the handler (an empty one shows the boxes again); returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);
bool hasMessageBoxHandler();

}  // namespace Main

#endif

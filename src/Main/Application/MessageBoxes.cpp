#include "Main/Application/MessageBoxes.h"

#include <QMessageBox>

#include <utility>

namespace Main {

namespace {

MessageBoxHandler& handlerSlot()
{
    static MessageBoxHandler handler;
    return handler;
}

}  // namespace

void showMessageBox(MessageBoxKind kind, const QString& title, const QString& text)
{
    if (handlerSlot()) {
        handlerSlot()(kind, title, text);
        return;
    }
    switch (kind) {
    case MessageBoxKind::Information: QMessageBox::information(nullptr, title, text, QMessageBox::Ok); break;
    case MessageBoxKind::Warning: QMessageBox::warning(nullptr, title, text, QMessageBox::Ok); break;
    case MessageBoxKind::Critical: QMessageBox::critical(nullptr, title, text, QMessageBox::Ok); break;
    case MessageBoxKind::Question: QMessageBox::question(nullptr, title, text, QMessageBox::Ok); break;
    }
}

bool hasMessageBoxHandler()
{
    return static_cast<bool>(handlerSlot());
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

}  // namespace Main

#include "Main/ResultBrowser/ViewState.h"

#include "Main/Application/Application.h"

namespace Main {

namespace ViewState {

QByteArray read(const QString& key)
{
    const Application* application = Application::instance();
    return application != nullptr ? application->getSettingsValue(key).toByteArray() : QByteArray();
}

void write(const QString& key, const QByteArray& state)
{
    if (Application* application = Application::instance()) {
        application->setSettingsValue(key, state);
    }
}

}  // namespace ViewState

}  // namespace Main

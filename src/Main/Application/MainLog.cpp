#include "Main/Application/MainLog.h"

#include "Base/Logging/LogManager.h"

#include <mutex>

namespace Main {

const Base::String& getPackageName()
{
    static const Base::String name(L"Main");
    return name;
}

void qtMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // One message at a time passes through the log calls, whatever thread Qt calls on.
    static std::mutex serialised;
    std::lock_guard<std::mutex> lock(serialised);
    Base::LogLevel level = Base::Success;
    switch (type) {
    case QtDebugMsg: level = Base::Info; break;
    case QtWarningMsg: level = Base::Warning; break;
    case QtCriticalMsg: level = Base::Error; break;
    case QtFatalMsg: level = Base::Failure; break;
    default: level = Base::Success; break;
    }
    const std::wstring message = text.isNull() ? std::wstring(L"(null)") : text.toStdWString();
    if (level >= Base::Warning) {
        BASE_TRACE(Qt::getPackageName(), level, message);
    } else {
        BASE_ERRLOG(Qt::getPackageName(), level, message);
    }
}

}  // namespace Main

namespace Qt {

const Base::String& getPackageName()
{
    static const Base::String name(L"Qt");
    return name;
}

}  // namespace Qt

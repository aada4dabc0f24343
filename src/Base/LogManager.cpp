#include "Base/LogManager.h"

namespace Base {

bool LogManager::_success = false;

LogManager::LogManager() = default;
LogManager::~LogManager() = default;

LogManager& LogManager::getInstance() {
    static LogManager* instance = new LogManager();
    return *instance;
}

bool LogManager::isLoggingEnabled(const String&, LogLevel) const {
    return false;
}

bool LogManager::isTracingEnabled(const String&, LogLevel) const {
    return false;
}

void LogManager::handleErrLog(LogMessage*) {}

void LogManager::handleTrace(LogMessage*) {}

}  // namespace Base

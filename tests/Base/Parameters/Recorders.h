// Listeners that keep what they hear, for checking event sequences.
#ifndef TESTS_BASE_PARAMETERS_RECORDERS_H
#define TESTS_BASE_PARAMETERS_RECORDERS_H

#include "Base/Parameters/ParameterArrayEvent.h"
#include "Base/Parameters/ParameterEvent.h"
#include "Base/Parameters/ParameterListener.h"

#include <memory>
#include <string>
#include <vector>

namespace ParameterTests {

// One line per event: the type and what matters about it, e.g. "VALUE_CHANGED Bias.3=5".
class ParameterRecorder : public Base::ParameterListener {
public:
    void parameterChanged(const Base::ParameterEvent& event) override
    {
        events.push_back(std::make_unique<Base::ParameterEvent>(event));
        lines.push_back(describe(event));
    }

    static std::string describe(const Base::ParameterEvent& event)
    {
        const std::string name = event.getParameterName().getString(false);
        switch (event.getType()) {
        case Base::ParameterEvent::VALUE_CHANGED:
            return "VALUE_CHANGED " + name + "=" + event.getValue().toString().getString(false);
        case Base::ParameterEvent::RANGE_CHANGED:
            return "RANGE_CHANGED " + name + " [" + event.getMinimum().toString().getString(false) + ", " +
                event.getMaximum().toString().getString(false) + "]";
        case Base::ParameterEvent::LOCK_CHANGED:
            return "LOCK_CHANGED " + name + (event.locked() ? " locked" : " unlocked");
        case Base::ParameterEvent::CONSTRAINTS_CHANGED: return "CONSTRAINTS_CHANGED " + name;
        }
        return "?";
    }

    void clear()
    {
        events.clear();
        lines.clear();
    }

    std::vector<std::unique_ptr<Base::ParameterEvent>> events;
    std::vector<std::string> lines;
};

class ArrayRecorder : public Base::ParameterArrayListener {
public:
    void parameterArrayChanged(const Base::ParameterArrayEvent& event) override
    {
        static const char* const types[] = {"ENTRIES_CHANGING", "ENTRIES_CHANGED", "ELEMENT_VALUE_CHANGED",
                                            "ENTRIES_CHANGE_DONE"};
        std::string line = std::string(types[event.getType()]) + " " + event.getParameterArrayName().getString(false) +
            " " + std::to_string(event.getIndex());
        if (event.getOldValue() != nullptr && event.getNewValue() != nullptr) {
            line += " " + event.getOldValue()->toString().getString(false) + "->" +
                event.getNewValue()->toString().getString(false);
        }
        lines.push_back(line);
        if (log != nullptr) {
            log->push_back(line);
        }
    }

    std::vector<std::string> lines;
    // When set, array and element events go into one shared log, to check their interleaving.
    std::vector<std::string>* log = nullptr;
};

// Writes its element events into a shared log.
class SharedLogRecorder : public Base::ParameterListener {
public:
    explicit SharedLogRecorder(std::vector<std::string>& log) : m_log(log) { }
    void parameterChanged(const Base::ParameterEvent& event) override
    {
        m_log.push_back(ParameterRecorder::describe(event));
    }

private:
    std::vector<std::string>& m_log;
};

}  // namespace ParameterTests

#endif

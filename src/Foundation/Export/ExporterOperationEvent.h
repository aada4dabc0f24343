#ifndef FOUNDATION_EXPORTEROPERATIONEVENT_H
#define FOUNDATION_EXPORTEROPERATIONEVENT_H

namespace Kestrelle {

// What an export announces to the host's listener, on the export thread.
class ExporterOperationEvent {
public:
    // Every int is a value of the type, so an event of an unknown type reaches the listener intact.
    enum EventType : int { Initiated = 0, Completed = 1, Progress = 2 };

    explicit ExporterOperationEvent(EventType type) : m_type(type) { }
    ExporterOperationEvent(const ExporterOperationEvent&) = default;
    ExporterOperationEvent& operator=(const ExporterOperationEvent&) = default;
    virtual ~ExporterOperationEvent() = default;

    EventType getType() const { return static_cast<EventType>(m_type); }

private:
    int m_type;
};

class ExporterOperationInitiatedEvent : public ExporterOperationEvent {
public:
    ExporterOperationInitiatedEvent() : ExporterOperationEvent(Initiated) { }
};

class ExporterOperationCompletedEvent : public ExporterOperationEvent {
public:
    explicit ExporterOperationCompletedEvent(bool state) : ExporterOperationEvent(Completed), m_state(state) { }

    // The result of the export.
    bool getState() const { return m_state; }

private:
    bool m_state;
};

class ExporterOperationProgressEvent : public ExporterOperationEvent {
public:
    explicit ExporterOperationProgressEvent(int percentage) : ExporterOperationEvent(Progress), m_percentage(percentage)
    {
    }

    // As the plug-in gave it, not limited to 0-100.
    int getPercentage() const { return m_percentage; }

private:
    int m_percentage;
};

}  // namespace Kestrelle

#endif

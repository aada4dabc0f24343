#ifndef FOUNDATION_EXPORTEROPERATIONEVENTLISTENER_H
#define FOUNDATION_EXPORTEROPERATIONEVENTLISTENER_H

#include "Foundation/Export/ExporterOperationEvent.h"

namespace Kestrelle {

// The host's listener of an export. It is called on the export thread and passes the events on to
// its own thread itself.
class ExporterOperationEventListener {
public:
    ExporterOperationEventListener() = default;
    ExporterOperationEventListener(const ExporterOperationEventListener&) = default;
    ExporterOperationEventListener& operator=(const ExporterOperationEventListener&) = default;
    virtual ~ExporterOperationEventListener() = default;

    virtual void handleExporterOperationEvent(const ExporterOperationEvent& event) = 0;
};

}  // namespace Kestrelle

#endif

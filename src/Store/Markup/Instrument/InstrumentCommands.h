/*
 * Declares the handlers for the elements of an instrument document, which share one execute
 * signature so that they can be called through their base class. InstrumentNode::visit looks a
 * handler up by the element's tag name and passes itself in, so the document context and the
 * current foreign or physical device reach the handler through the node. The classes declare no
 * fields of their own; what differs between two elements of the same tag lies in the node.
 */
#ifndef STORE_INSTRUMENTCOMMANDS_H
#define STORE_INSTRUMENTCOMMANDS_H

#include "Store/Markup/Instrument/BaseInstrumentCommand.h"

namespace Store {

// One command per element of an instrument document. The calibration parts are read by the
// calibration commands.

class InstrumentCommand : public BaseInstrumentCommand {
public:
    // The node comes as a non-const reference because getInstrumentInfo, which hands out the
    // node's changeable context, is not a const method.
    void execute(InstrumentNode& node) override;
};

class InstrumentDeviceMapCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentForeignDeviceCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentPhysicalDeviceCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentExperimentElementCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentDeviceCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentDependentDeviceCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentCalibrationDataCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentParameterSetCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentBoardMapCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentBoardCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentImageSetCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

class InstrumentImageCommand : public BaseInstrumentCommand {
public:
    void execute(InstrumentNode& node) override;
};

}  // namespace Store

#endif

#ifndef STORE_CALIBRATIONDATACOMMANDS_H
#define STORE_CALIBRATIONDATACOMMANDS_H

#include "Store/Markup/Calibration/BaseCalibrationDataCommand.h"

namespace Store {

// One command per element of calibration data.

class CalibrationCalibrationDataCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationDeviceParametersCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationParameterSetCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationParameterSetRefCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationDataCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

// Reads the referenced calibration document into the same model.
class CalibrationReferenceCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationConditionCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationParameterCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

class CalibrationTransferFunctionCommand : public BaseCalibrationDataCommand {
public:
    void execute(CalibrationDataNode& node) override;
};

}  // namespace Store

#endif

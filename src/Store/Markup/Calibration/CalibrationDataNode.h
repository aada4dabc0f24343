#ifndef STORE_CALIBRATIONDATANODE_H
#define STORE_CALIBRATIONDATANODE_H

#include "Store/Markup/Calibration/XmlCalibrationDataInfo.h"
#include "Store/Markup/Commands/BaseNode.h"

namespace Store {

// An element of a calibration document (or of the calibration parts of an instrument document)
// with its own copy of the reading context; visiting it runs the command of its element name.
class CalibrationDataNode : public BaseNode {
public:
    CalibrationDataNode(XERCES_CPP_NAMESPACE::DOMElement* element, const XmlCalibrationDataInfo& info);

    void visit() override;

    XmlCalibrationDataInfo& getInfo() { return m_info; }
    Base::String getFileName() const { return m_info.fileName; }

private:
    XmlCalibrationDataInfo m_info;
};

}  // namespace Store

#endif

#ifndef STORE_XMLEXPERIMENTELEMENTINSTANCEINFO_H
#define STORE_XMLEXPERIMENTELEMENTINSTANCEINFO_H

#include "Base/Core/String.h"

#include <memory>

namespace Base {
class Value;
}

namespace Store {

class ExperimentElementParameterGroupReader;
class ExperimentElementParameterReader;
class ExperimentElementParameterSetter;

// The reading context of one element-parameters or parameter-group document, filled by the element
// commands as they walk it. Exactly one of the two reader pointers is set; the commands reach the setter
// through it.
class XmlExperimentElementInstanceInfo {
public:
    XmlExperimentElementInstanceInfo(ExperimentElementParameterSetter* setter, const Base::String& fileName,
                                     const Base::String& directory, ExperimentElementParameterReader* reader);
    XmlExperimentElementInstanceInfo(ExperimentElementParameterSetter* setter, const Base::String& fileName,
                                     const Base::String& directory, ExperimentElementParameterGroupReader* reader);
    // Copies every field; the value moves to the copy, the source is left without one.
    XmlExperimentElementInstanceInfo(XmlExperimentElementInstanceInfo& other);
    XmlExperimentElementInstanceInfo& operator=(const XmlExperimentElementInstanceInfo&) = delete;
    virtual ~XmlExperimentElementInstanceInfo();

    // The receiver of the document's parameters, through the reader that is reading.
    ExperimentElementParameterSetter* getExperimentElementParameterSetter() const;
    // Replaces (and deletes) the value of the parameter being read.
    void setValue(std::unique_ptr<Base::Value> newValue, int kind);

    // Not owned.
    ExperimentElementParameterSetter* setter;
    // The document being read; named in the commands' messages.
    Base::String fileName;
    Base::String directory;
    // The identity of the element instance being read.
    Base::String instanceName;
    Base::String elementType;
    Base::String catalogue;
    // The value of the parameter being read and its Base::ValueType code (0 while there is none).
    std::unique_ptr<Base::Value> value;
    int valueKind;
    bool arrayMonitored;
    bool arrayRemoteMonitored;
    // Not owned; null while a group document is read.
    ExperimentElementParameterReader* parameterReader;
    // Not owned; null while an element-parameters document is read.
    ExperimentElementParameterGroupReader* groupReader;
    // The parameter array being read (empty outside arrays) and the index its next element gets.
    Base::String arrayName;
    int arrayIndex;
};

}  // namespace Store

#endif

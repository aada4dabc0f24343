#ifndef STORE_EXPERIMENTELEMENTPARAMETERREADER_H
#define STORE_EXPERIMENTELEMENTPARAMETERREADER_H

#include "Base/Core/String.h"

namespace Store {

class ExperimentElementParameterSetter;

// Reads an element-parameters document (".expp") and hands its parameters to the setter it was made with.
class ExperimentElementParameterReader {
public:
    ExperimentElementParameterReader();
    ExperimentElementParameterReader(const ExperimentElementParameterReader& other);
    ExperimentElementParameterReader& operator=(const ExperimentElementParameterReader& other);
    virtual ~ExperimentElementParameterReader();

    virtual void read() = 0;
    // The file name the reader was made for.
    virtual Base::String getFileName() = 0;
    virtual ExperimentElementParameterSetter* getExperimentElementParameterSetter() = 0;
};

// Reads a parameter-group document and hands its parameters to the setter as those of one element
// instance.
class ExperimentElementParameterGroupReader {
public:
    ExperimentElementParameterGroupReader();
    ExperimentElementParameterGroupReader(const ExperimentElementParameterGroupReader& other);
    ExperimentElementParameterGroupReader& operator=(const ExperimentElementParameterGroupReader& other);
    virtual ~ExperimentElementParameterGroupReader();

    virtual void read(const Base::String& instanceName, const Base::String& elementType,
                      const Base::String& catalogue) = 0;
    virtual Base::String getFileName() = 0;
    virtual ExperimentElementParameterSetter* getExperimentElementParameterSetter() = 0;
};

}  // namespace Store

#endif

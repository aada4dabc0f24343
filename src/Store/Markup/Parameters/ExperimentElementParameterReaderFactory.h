#ifndef STORE_EXPERIMENTELEMENTPARAMETERREADERFACTORY_H
#define STORE_EXPERIMENTELEMENTPARAMETERREADERFACTORY_H

#include "Base/Core/String.h"

namespace Store {

class ExperimentElementParameterGroupReader;
class ExperimentElementParameterReader;
class ExperimentElementParameterSetter;

// Makes the XML reader of element-parameters documents.
class ExperimentElementParameterReaderFactory {
public:
    ExperimentElementParameterReaderFactory();
    ExperimentElementParameterReaderFactory(const ExperimentElementParameterReaderFactory& other);
    ExperimentElementParameterReaderFactory& operator=(const ExperimentElementParameterReaderFactory& other);
    virtual ~ExperimentElementParameterReaderFactory();

    // The caller owns the reader. A null setter throws Base::Exception and makes nothing.
    virtual ExperimentElementParameterReader*
    createFileExperimentElementParameterReader(const Base::String& fileName, ExperimentElementParameterSetter* setter);
};

// Makes the XML reader of parameter-group documents.
class ExperimentElementParameterGroupReaderFactory {
public:
    ExperimentElementParameterGroupReaderFactory();
    ExperimentElementParameterGroupReaderFactory(const ExperimentElementParameterGroupReaderFactory& other);
    ExperimentElementParameterGroupReaderFactory& operator=(const ExperimentElementParameterGroupReaderFactory& other);
    virtual ~ExperimentElementParameterGroupReaderFactory();

    // The caller owns the reader. A null setter throws Base::Exception and makes nothing.
    virtual ExperimentElementParameterGroupReader*
    createFileExperimentElementParameterGroupReader(const Base::String& fileName,
                                                    ExperimentElementParameterSetter* setter);
};

}  // namespace Store

#endif

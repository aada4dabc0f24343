#ifndef STORE_XMLEXPERIMENTELEMENTPARAMETERREADER_H
#define STORE_XMLEXPERIMENTELEMENTPARAMETERREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"

namespace Store {

// Reads an element-parameters document (".expp"), validated against the element-parameter schema, and hands
// its parameters to the setter in document order: per group of every element instance setGroup, then for
// each array setParameterArray, setParameterArrayName and its elements, for each parameter setParameter.
// A bare file name is read from the "Experiments" folder. A document that is not valid reaches no setter
// call; failures of the commands may end the reading after some calls. Trace prefix "XEEI:".
class XmlExperimentElementParameterReader : public ExperimentElementParameterReader {
public:
    XmlExperimentElementParameterReader(const Base::String& fileName, ExperimentElementParameterSetter* setter);
    ~XmlExperimentElementParameterReader() override;

    // Throws StoreException, XmlReadException, Base::ValueException, or Base::Exception for a failure of
    // the parser's SAX layer.
    void read() override;
    Base::String getFileName() override;
    ExperimentElementParameterSetter* getExperimentElementParameterSetter() override;

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    ExperimentElementParameterSetter* m_setter;
};

}  // namespace Store

#endif

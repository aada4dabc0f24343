#ifndef STORE_XMLEXPERIMENTELEMENTPARAMETERGROUPREADER_H
#define STORE_XMLEXPERIMENTELEMENTPARAMETERGROUPREADER_H

#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Parameters/ExperimentElementParameterReader.h"

namespace Store {

// Reads a parameter-group document (root Group), validated against the parameter-group schema, and hands
// its parameters to the setter as parameters of the element instance named in read: first setGroup with
// the root's name, then the group's content. A bare file name is read from the "Experiments" folder.
// Trace prefix "XEEG:".
class XmlExperimentElementParameterGroupReader : public ExperimentElementParameterGroupReader {
public:
    XmlExperimentElementParameterGroupReader(const Base::String& fileName, ExperimentElementParameterSetter* setter);
    ~XmlExperimentElementParameterGroupReader() override;

    // Throws StoreException, XmlReadException, Base::ValueException, or Base::Exception for a failure of
    // the parser's SAX layer.
    void read(const Base::String& instanceName, const Base::String& elementType,
              const Base::String& catalogue) override;
    Base::String getFileName() override;
    ExperimentElementParameterSetter* getExperimentElementParameterSetter() override;

private:
    XmlPlatform m_platform;
    Base::String m_fileName;
    ExperimentElementParameterSetter* m_setter;
};

}  // namespace Store

#endif

#ifndef STORE_XMLVIEWSYSTEMPARAMETERSINFO_H
#define STORE_XMLVIEWSYSTEMPARAMETERSINFO_H

#include "Base/Core/String.h"

namespace Base {
class NamedValueMap;
}

namespace Store {

class XmlViewSystemParametersReader;

// The context of one view-system parameters document being read, copied into every node: the values
// collected for the processor being read and the name of the parameter being read.
class XmlViewSystemParametersInfo {
public:
    XmlViewSystemParametersInfo(const Base::String& fileName, const Base::String& directory,
                                XmlViewSystemParametersReader* reader, bool overrideNameError);
    XmlViewSystemParametersInfo(const XmlViewSystemParametersInfo& other);
    XmlViewSystemParametersInfo& operator=(const XmlViewSystemParametersInfo& other);
    virtual ~XmlViewSystemParametersInfo();

    // The completed path of the document and its folder.
    const Base::String& getFileName() const { return m_fileName; }
    const Base::String& getDirectory() const { return m_directory; }
    XmlViewSystemParametersReader* getReader() const { return m_reader; }
    // Not owned; null outside a Processor.
    Base::NamedValueMap* getParameters() const { return m_parameters; }
    void setParameters(Base::NamedValueMap* parameters) { m_parameters = parameters; }
    // Empty outside a Parameter.
    const Base::String& getParameterName() const { return m_parameterName; }
    void setParameterName(const Base::String& name) { m_parameterName = name; }
    // "StoreMarkup.ViewSystemParameters.OverrideNameError" as the read found it: whether a name the view
    // system does not know skips its element instead of ending the read.
    bool isOverrideNameError() const { return m_overrideNameError; }

private:
    Base::String m_fileName;
    Base::String m_directory;
    XmlViewSystemParametersReader* m_reader;
    Base::NamedValueMap* m_parameters = nullptr;
    Base::String m_parameterName;
    bool m_overrideNameError;
};

}  // namespace Store

#endif

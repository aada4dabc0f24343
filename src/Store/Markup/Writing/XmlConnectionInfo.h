#ifndef STORE_XMLCONNECTIONINFO_H
#define STORE_XMLCONNECTIONINFO_H

#include "Base/Core/String.h"

namespace Store {

// The source end of the connection being read from an experiment-structure document.
class XmlConnectionInfo {
public:
    XmlConnectionInfo();
    XmlConnectionInfo(const Base::String& sourceName, const Base::String& sourcePort);
    XmlConnectionInfo(const XmlConnectionInfo& other);
    XmlConnectionInfo& operator=(const XmlConnectionInfo& other);
    virtual ~XmlConnectionInfo();

    Base::String sourceName;
    Base::String sourcePort;
};

}  // namespace Store

#endif

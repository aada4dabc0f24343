#ifndef STORE_XMLPLATFORM_H
#define STORE_XMLPLATFORM_H

namespace Store {

// One use of the XML library: initialises it when made and terminates it when destroyed. The library
// counts these calls, so readers may be nested or follow one another; every reader holds one.
class XmlPlatform {
public:
    XmlPlatform();
    ~XmlPlatform();

    XmlPlatform(const XmlPlatform&) = delete;
    XmlPlatform& operator=(const XmlPlatform&) = delete;

    // How many uses are alive in the process.
    static int getUseCount();
};

}  // namespace Store

#endif

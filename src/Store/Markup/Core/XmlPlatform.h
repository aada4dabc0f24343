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

    // Keeps the library initialised until the process ends, for what outlives every reader (the schemas that
    // are compiled once per process); counted in no use. Call it while a use is alive.
    static void keepForProcess();
};

}  // namespace Store

#endif

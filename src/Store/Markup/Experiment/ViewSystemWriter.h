#ifndef STORE_VIEWSYSTEMWRITER_H
#define STORE_VIEWSYSTEMWRITER_H

#include "Base/Core/String.h"

namespace Store {

class ViewSystem;

// Writes the document of a view system.
class ViewSystemWriter {
public:
    ViewSystemWriter();
    ViewSystemWriter(const ViewSystemWriter& other);
    ViewSystemWriter& operator=(const ViewSystemWriter& other);
    virtual ~ViewSystemWriter();

    virtual void write() = 0;
};

// Writes a view system as a view-system document to a file name.
class XmlViewSystemWriter : public ViewSystemWriter {
public:
    XmlViewSystemWriter(const Base::String& fileName, ViewSystem* viewSystem);
    ~XmlViewSystemWriter() override;

    // Without a view system nothing is written and no file is touched.
    void write() override;

private:
    Base::String m_fileName;
    ViewSystem* m_viewSystem;
};

// Writes the parameter values of a view system's processors as a view-system parameters document
// (".viep").
class XmlViewSystemParametersWriter {
public:
    // A file name without a folder is placed into the folder of the kind "Experiments".
    XmlViewSystemParametersWriter(const Base::String& fileName, ViewSystem* viewSystem);
    ~XmlViewSystemParametersWriter();

    XmlViewSystemParametersWriter(const XmlViewSystemParametersWriter&) = delete;
    XmlViewSystemParametersWriter& operator=(const XmlViewSystemParametersWriter&) = delete;

    // Without a view system nothing is written and no file is touched.
    void write();
    const Base::String& getFileName() const { return m_fileName; }

private:
    Base::String m_fileName;
    ViewSystem* m_viewSystem;
};

}  // namespace Store

#endif

#ifndef STORE_XMLPATHASSIGNER_H
#define STORE_XMLPATHASSIGNER_H

#include "Base/Core/String.h"

#include <set>

namespace Store {

// The per-user folders of the documents: one folder per document kind ("Projects", "Experiments",
// "Instruments") below the user-data folder, which is itself the folder of the kind "Session". Completes
// bare file names for readers and writers and resolves the file references found inside documents.
// Paths use '/' and keep a leading '/'.
class XmlPathAssigner {
public:
    XmlPathAssigner();
    XmlPathAssigner(const XmlPathAssigner& other);
    XmlPathAssigner& operator=(const XmlPathAssigner& other);
    virtual ~XmlPathAssigner();

    // The kind's folder, ending with '/'. An unknown kind (compared exactly) throws StoreException
    // "Error during assigning XmlfilePath: xmlKind >kind< is not known".
    virtual void assignXmlfilePath(const Base::String& kind, Base::String& path);
    // A bare file name goes into the kind's folder, which is made when missing (a failure is only
    // logged); a name with a folder part stays as it is. The kind is not checked.
    virtual void getOutputFileName(const Base::String& kind, Base::String& fileName);
    // Resolves a reference found in a document of the folder basePath: a bare name is looked for in the
    // kind's folder next to basePath (the last folder of basePath is replaced when it is a kind folder
    // itself; an empty basePath gives the kind's folder under the user-data folder), which is made when
    // missing; a relative folder part is taken against basePath; an absolute path is kept.
    virtual void makeSpecFromPath(const Base::String& kind, const Base::String& basePath, Base::String& fileSpec);

private:
    void initKnownXmlKinds();
    bool isKnownKind(const Base::String& kind) const;
    void checkKind(const Base::String& kind) const;

    std::set<Base::String> m_knownKinds;
};

}  // namespace Store

#endif

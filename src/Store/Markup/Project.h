#ifndef STORE_PROJECT_H
#define STORE_PROJECT_H

#include "Base/Core/String.h"

namespace Store {

// The project an experiment belongs to; implemented by the calling program. The result-file
// writer reads its identity. The workspace operations of the project (experiments, scripts,
// window layouts) join this interface with the workspace documents.
class Project {
public:
    Project() = default;
    Project(const Project&) { }
    Project& operator=(const Project&) { return *this; }
    virtual ~Project();

    // Name, version, description and file name, as the project was created with them.
    virtual void getIdentity(Base::String& name, Base::String& version, Base::String& description,
                             Base::String& fileName) = 0;
};

}  // namespace Store

#endif

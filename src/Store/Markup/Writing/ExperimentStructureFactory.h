#ifndef STORE_EXPERIMENTSTRUCTUREFACTORY_H
#define STORE_EXPERIMENTSTRUCTUREFACTORY_H

#include "Base/Core/String.h"

namespace Store {

class ExperimentStructure;

// Makes the empty structure that a structure reader fills, implemented by the library's users.
class ExperimentStructureFactory {
public:
    ExperimentStructureFactory();
    ExperimentStructureFactory(const ExperimentStructureFactory& other);
    ExperimentStructureFactory& operator=(const ExperimentStructureFactory& other);
    virtual ~ExperimentStructureFactory();

    // name, version and description are the root's attributes (empty when absent), fileName the full path
    // of the document; the two context texts come unchanged from the creator of the reader.
    virtual ExperimentStructure* createExperimentStructure(const Base::String& name, const Base::String& version,
                                                           const Base::String& description,
                                                           const Base::String& fileName,
                                                           const Base::String& contextText1,
                                                           const Base::String& contextText2) = 0;
};

}  // namespace Store

#endif

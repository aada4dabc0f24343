#ifndef STORE_IMAGESET_H
#define STORE_IMAGESET_H

#include "Base/Core/String.h"

#include <vector>

namespace Store {

// A named set of configuration images for one board type, implemented by the client.
class ImageSet {
public:
    ImageSet();
    ImageSet(const ImageSet& other);
    ImageSet& operator=(const ImageSet& other);
    virtual ~ImageSet();

    virtual void getInformation(Base::String& name, Base::String& boardType, Base::String& ordinalNumber) = 0;
    virtual void addNewImage(const Base::String& oifURI) = 0;
    virtual void getImages(std::vector<Base::String>& images) = 0;
    virtual bool hasImages() = 0;
};

}  // namespace Store

#endif

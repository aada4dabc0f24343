#ifndef STORE_SIGNATURE_H
#define STORE_SIGNATURE_H

#include "Base/Core/String.h"

namespace Store {

// The signature in front of most chunk bodies. Writers write its text as a String; readers read
// the field as an Array and replace it by a TemporarySignature, without looking at it.
class Signature {
public:
    virtual const Base::String& getText() const = 0;
    // 1 temporary, 2 real.
    virtual int getKind() const = 0;
    // Signatures are handed out as owning pointers to this class.
    virtual ~Signature();

    // "Temporary" (1), "Real" (2), "illegal" for any other number.
    static Base::String getKindName(int kind);
};

// The placeholder that every writer uses: an empty text, so the field is the Int32 0 on disk.
class TemporarySignature : public Signature {
public:
    TemporarySignature();
    ~TemporarySignature() override;

    // One empty text shared by all placeholders.
    const Base::String& getText() const override;
    int getKind() const override;
};

}  // namespace Store

#endif

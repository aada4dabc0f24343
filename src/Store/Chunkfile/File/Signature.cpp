/*
 * Names the signature kinds and implements the placeholder, whose text is a constant of static
 * lifetime, so the reference getText returns stays valid after the signature is gone.
 */
#include "Store/Chunkfile/File/Signature.h"

namespace Store {

namespace {

const Base::String emptyText;

}  // namespace

Signature::~Signature() = default;

Base::String Signature::getKindName(int kind)
{
    switch (kind) {
    case 1: return L"Temporary";
    case 2: return L"Real";
    default: return L"illegal";
    }
}

TemporarySignature::TemporarySignature() = default;
TemporarySignature::~TemporarySignature() = default;

const Base::String& TemporarySignature::getText() const
{
    return emptyText;
}

int TemporarySignature::getKind() const
{
    return 1;
}

}  // namespace Store

#ifndef STORE_DOCUMENTREFERENCE_H
#define STORE_DOCUMENTREFERENCE_H

#include "Base/Core/String.h"

#include <cstddef>

namespace Store {

// Marks a document as being read by the current thread for as long as the guard lives, so that a
// chain of references that leads back to it, or one that nests too deep, ends with an error
// instead of recursing without end.
class DocumentReadGuard {
public:
    static constexpr size_t maximumDepth = 32;

    // Throws StoreException naming the file when it is already being read or when the documents
    // being read are nested maximumDepth deep.
    explicit DocumentReadGuard(const Base::String& fileName);
    ~DocumentReadGuard();

    DocumentReadGuard(const DocumentReadGuard&) = delete;
    DocumentReadGuard& operator=(const DocumentReadGuard&) = delete;

    static bool isBeingRead(const Base::String& fileName);
    static size_t getDepth();
};

// Resolves a reference to another document, found in the document `referringFile` (folder
// `directory`), as the path assigner does for the kind, and checks it before anything opens it:
// the result must lie in the referring document's folder or below it, or, for a bare name, in
// the kind folder that the assigner puts beside it; it must be a regular file and must not be
// being read already, and the nesting must stay within DocumentReadGuard::maximumDepth.
// Returns the resolved path; throws StoreException naming the document and the reference.
Base::String resolveDocumentReference(const Base::String& kind, const Base::String& referringFile,
                                      const Base::String& directory, const Base::String& reference);

// The place where a document writer puts a document that `referringFile` (folder `directory`) refers to
// by `reference`: where resolveDocumentReference will look for it when the referring document is read
// back. Throws StoreException naming the document and the reference when that place lies outside the
// folders resolveDocumentReference accepts. The file need not exist.
Base::String resolveDocumentTarget(const Base::String& kind, const Base::String& referringFile,
                                   const Base::String& directory, const Base::String& reference);

// The text by which a document in `documentFolder` refers to the document `path` of the kind: its bare name
// when it lies in that folder and a reader looks for a bare name there, else `path` as it is. A bare name
// is looked for in the document's folder only when that is the kind folder; from any other folder, in the
// kind folder inside it.
Base::String getWrittenReference(const Base::String& kind, const Base::String& path,
                                 const Base::String& documentFolder);

// Whether `path` lies inside `folder` (or below it), judged on the names after "." and "..".
bool isPathInsideFolder(const Base::String& path, const Base::String& folder);

}  // namespace Store

#endif

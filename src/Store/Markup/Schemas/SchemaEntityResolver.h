#ifndef STORE_SCHEMAENTITYRESOLVER_H
#define STORE_SCHEMAENTITYRESOLVER_H

#include "Base/Core/String.h"

#include <xercesc/sax/InputSource.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>

#include <string>

namespace Store {

// Bytes that the library read itself, handed to the parser under a system id.
class BufferInputSource : public xercesc::InputSource {
public:
    BufferInputSource(std::string bytes, const Base::String& systemId);
    ~BufferInputSource() override;

    xercesc::BinInputStream* makeStream() const override;

private:
    std::string m_bytes;
};

// Reads a whole regular file; false with errno set when it cannot (a folder gives EISDIR).
bool readWholeFile(const std::string& path, std::string& bytes, bool followLinks);

// Serves the parser the schema files of one folder and nothing else. A schema or an include is looked for
// by its file name in that folder (a location naming the folder itself, with blanks written as "%20", is
// accepted too); every other resource, external entities included, is refused, so it loads nothing. A
// schema file of the folder that cannot be read ends the parse with XmlReadException naming it.
class SchemaEntityResolver : public xercesc::XMLEntityResolver {
public:
    explicit SchemaEntityResolver(const Base::String& schemaDirectory);
    ~SchemaEntityResolver() override;

    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override;
    // Whether the parser asks for a schema (a grammar, import, include or redefine): the only
    // resources the schema folder answers.
    static bool isSchemaResource(const xercesc::XMLResourceIdentifier* resource);

    // The path of the folder's schema file that a schema location names (as resolveEntity finds it), or empty
    // text when it names none.
    Base::String findSchemaPath(const Base::String& systemId) const;

    // The folder as an absolute path (a relative one taken from the current folder when made), ending with '/'.
    const Base::String& getFolder() const { return m_folder; }

private:
    // The file name within the folder that the system id names, or empty text.
    Base::String findSchemaFileName(const Base::String& systemId) const;

    Base::String m_folder;
};

}  // namespace Store

#endif

#ifndef STORE_SCHEMASTORE_H
#define STORE_SCHEMASTORE_H

#include "Base/Core/String.h"

#include <cstdint>

namespace Store {

// The number under which the store writes a schema.
enum SchemaId : int32_t {
    CalibrationSchemaId = 0,
    CommonTypesSchemaId = 1,
    ExperimentSchemaId = 2,
    InstrumentSchemaId = 3,
    ExperimentElementParameterSchemaId = 4,
    ExperimentElementParameterGroupSchemaId = 5,
    ProjectSchemaId = 6,
    SessionSchemaId = 7,
    ExperimentStructureSchemaId = 8,
    ViewSystemSchemaId = 9,
    ViewSystemParametersSchemaId = 10,
    UserProfileSchemaId = 11,
    WindowDescriptionSchemaId = 12
};

// Where the schemas of the documents lie. The library carries the thirteen schemas as "SCHEMA" resources;
// the first store of a process writes them into the schema folder, so that the parser loads them by path.
// The folder is "SchemaBase.Directory", by default the user's cache folder followed by company, product,
// version and "Schema"; the file names are the "SchemaBase.<kind>" keys, read once per process. A folder
// that is a symbolic link, not the user's own or writable by others is refused with StoreException.
class SchemaStore {
public:
    // Writes the schema files when this process has not written them yet; throws StoreException or the
    // exceptions of Base::Directory::create when it cannot, and the next store tries again.
    SchemaStore();
    ~SchemaStore();

    SchemaStore(const SchemaStore&) = delete;
    SchemaStore& operator=(const SchemaStore&) = delete;

    // Each a path with every blank written as "%20", for an external schema location.
    Base::String getCalibrationSchemaPath() const;
    Base::String getExperimentSchemaPath() const;
    Base::String getInstrumentSchemaPath() const;
    Base::String getExperimentElementParameterSchemaPath() const;
    Base::String getExperimentElementParameterGroupSchemaPath() const;
    Base::String getProjectSchemaPath() const;
    Base::String getSessionSchemaPath() const;
    Base::String getExperimentStructureSchemaPath() const;
    Base::String getViewSystemSchemaPath() const;
    Base::String getViewSystemParametersSchemaPath() const;
    Base::String getUserProfileSchemaPath() const;

    // The folder as it is on disk, ending with '/' unless it is empty (then the current folder).
    Base::String getDirectory() const;

    // Writes one schema's text and a line feed to the path; an id outside the table is logged and ignored.
    // Throws StoreException naming the file when it cannot be written.
    void writeSchema(const Base::String& path, SchemaId id);

private:
    void writeSchemaFiles();

    Base::String m_directory;
};

}  // namespace Store

#endif

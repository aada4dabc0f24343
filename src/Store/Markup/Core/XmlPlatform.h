#ifndef STORE_XMLPLATFORM_H
#define STORE_XMLPLATFORM_H

// Locks of the document library (src/Store/Markup). It has three, process-wide. The schema write lock and
// the schema compile lock are never held together; the XML platform lock may be taken under either:
//
//   - the XML platform lock (XmlPlatform.cpp): held only while the XML library is initialised or
//     terminated and the count of uses changes. Nothing else is called under it, so it is a leaf:
//     it may be taken while any other lock is held (a reader made on the result writer's thread
//     under its write lock, for instance).
//   - the schema write lock (SchemaStore.cpp): held by the first SchemaStore of the process while
//     it writes the schema files. Under it only Base is called: the file system, the
//     configuration and the log (whose locks come after it). No XmlPlatform is made or destroyed
//     under it, and no lock of this library or of the result-file library is taken.
//   - the schema compile lock (CompiledSchema.cpp): held while a thread compiles a schema for itself.
//     Under it only the XML library and the schema files are used, and the XML platform lock is
//     taken (to keep the library initialised), which comes after it.
//
// No lock of the library is held while a reader, a writer or a user's document object (Experiment,
// Project, ...) is called; those take them only through XmlPlatform, SchemaStore and the document parse.

namespace Store {

// One use of the XML library: initialises it when made and terminates it when destroyed. The library
// counts these calls, so readers may be nested or follow one another; every reader holds one.
class XmlPlatform {
public:
    XmlPlatform();
    ~XmlPlatform();

    XmlPlatform(const XmlPlatform&) = delete;
    XmlPlatform& operator=(const XmlPlatform&) = delete;

    // How many uses are alive in the process.
    static int getUseCount();

    // Keeps the library initialised until the process ends, for what outlives every reader (the schemas that
    // each thread compiles once, released only when the thread ends); counted in no use. Call it while a use
    // is alive.
    static void keepForProcess();
};

}  // namespace Store

#endif

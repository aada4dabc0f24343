#ifndef STORE_COMPILEDSCHEMA_H
#define STORE_COMPILEDSCHEMA_H

#include "Base/Core/String.h"

#include <xercesc/util/XercesDefs.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

XERCES_CPP_NAMESPACE_BEGIN
class MemoryManager;
class XMLGrammarPool;
class XercesDOMParser;
XERCES_CPP_NAMESPACE_END

namespace Store {

class SchemaEntityResolver;

// A document schema compiled once per thread, so that a document is only checked against it, not the schema
// compiled anew for every document: a locked grammar pool holding the schema's one grammar, with the bytes of
// every schema file it was compiled from.
//
// Each thread compiles and uses its own. A compiled grammar of the XML library is not safe for parses on two
// threads at once, locked pool or not: a pattern facet builds its character tables the first time it matches,
// unguarded, so two threads matching it together race (the library's own assertion then aborts the process,
// or a thread reads a table still being filled and refuses a valid value). A grammar that only its own
// thread's parsers touch has none of that.
class CompiledSchema {
public:
    CompiledSchema();
    ~CompiledSchema();

    CompiledSchema(const CompiledSchema&) = delete;
    CompiledSchema& operator=(const CompiledSchema&) = delete;

    // The calling thread's compile of the schema at schemaPath (an external schema location, blanks written
    // as "%20") with the files of schemaDirectory, compiled as a document parse would load it. Null when
    // compiling it meets any error or refusal: the caller then parses as without, so that the parse itself
    // reports the failure as it always did. A compile is used again while every file it was compiled from
    // still holds the same bytes; otherwise it is compiled again. The XML library must be initialised; a
    // compile keeps it initialised until the process ends, as the compiles live as long as their threads.
    //
    // The pool may be used by parsers of the calling thread only. The object itself may be released on any
    // thread (a parsed document that holds it may end elsewhere) once no parser uses its pool.
    static std::shared_ptr<const CompiledSchema> findForThisThread(const Base::String& schemaPath,
                                                                   const Base::String& schemaDirectory);

    // How many schemas the process has compiled so far, on every thread; for measurements.
    static size_t getCompileCount();

    // Locked: parses take its grammar and add none.
    xercesc::XMLGrammarPool& getPool() const { return *m_pool; }

    // A document parser made with the pool, kept between the documents of the compiling thread: making one
    // costs about as much as parsing a small document. Null when none is kept; whoever takes it gives it
    // back with keepParser when the parse left nothing in it that a later parse could see. For the
    // compiling thread only, as the pool.
    std::unique_ptr<xercesc::XercesDOMParser> takeParser() const;
    void keepParser(std::unique_ptr<xercesc::XercesDOMParser> parser) const;

    // The memory of the parsers made with the pool and of the documents they build, which live no longer than
    // this object: each parse takes a buffer for its input of some 160 KiB, which the memory keeps for the
    // next parse instead of giving it back. Safe on any thread.
    xercesc::MemoryManager& getParserMemory() const { return *m_parserMemory; }

private:
    static std::shared_ptr<const CompiledSchema> compile(const Base::String& schemaPath,
                                                         const SchemaEntityResolver& folder);
    // Whether every schema file still reads as it did when compiled.
    bool isCurrent() const;

    std::unique_ptr<xercesc::XMLGrammarPool> m_pool;
    // Each file's path and bytes as the compile read them.
    std::vector<std::pair<std::string, std::string>> m_sources;
    // How many names the pool's namespace name pool held when compiled.
    unsigned int m_namesWhenCompiled = 0;
    std::unique_ptr<xercesc::MemoryManager> m_parserMemory;
    // After the pool and the memory, so that it goes before them.
    mutable std::unique_ptr<xercesc::XercesDOMParser> m_idleParser;
};

}  // namespace Store

#endif

#include "Store/Markup/Schemas/CompiledSchema.h"

#include "Base/Threads/ThreadSafety.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Schemas/SchemaEntityResolver.h"

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/StringPool.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/validators/common/Grammar.hpp>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <map>

namespace Store {

namespace {

// Ends a compile that meets anything a document parse would report.
struct CompileRefused { };

class RefusingErrorHandler : public xercesc::ErrorHandler {
public:
    void warning(const xercesc::SAXParseException&) override { }
    void error(const xercesc::SAXParseException&) override { throw CompileRefused(); }
    void fatalError(const xercesc::SAXParseException&) override { throw CompileRefused(); }
    void resetErrors() override { }
};

// Serves the schema files as the document parse's resolver does, and remembers what it served. A file that
// cannot be read ends the compile without a word: the document parse then says it.
class RecordingResolver : public xercesc::XMLEntityResolver {
public:
    RecordingResolver(const SchemaEntityResolver& folder, std::vector<std::pair<std::string, std::string>>& sources)
        : m_folder(folder), m_sources(sources)
    {
    }

    xercesc::InputSource* resolveEntity(xercesc::XMLResourceIdentifier* resource) override
    {
        if (!SchemaEntityResolver::isSchemaResource(resource)) {
            return nullptr;
        }
        const Base::String path = m_folder.findSchemaPath(fromXmlText(resource->getSystemId()));
        return path.empty() ? nullptr : read(path);
    }

    xercesc::InputSource* read(const Base::String& path)
    {
        std::string bytes;
        if (!readWholeFile(path.getString(false), bytes, false)) {
            throw CompileRefused();
        }
        m_sources.emplace_back(path.getString(false), bytes);
        return new BufferInputSource(std::move(bytes), path);
    }

private:
    const SchemaEntityResolver& m_folder;
    std::vector<std::pair<std::string, std::string>>& m_sources;
};

// Hands out the XML library's memory, keeping a few large blocks given back for the next requests of the same
// sizes: each parse asks for its input reader's buffers (some 160 KiB at once) and its document's first
// blocks, and gives them back at its end or when the document goes. Each block carries its size before it.
class ParserMemory : public xercesc::MemoryManager {
public:
    ParserMemory() = default;
    ~ParserMemory() override
    {
        for (std::atomic<void*>& spare : m_spares) {
            if (void* block = spare.exchange(nullptr)) {
                xercesc::XMLPlatformUtils::fgMemoryManager->deallocate(block);
            }
        }
    }

    ParserMemory(const ParserMemory&) = delete;
    ParserMemory& operator=(const ParserMemory&) = delete;

    xercesc::MemoryManager* getExceptionMemoryManager() override { return xercesc::XMLPlatformUtils::fgMemoryManager; }

    void* allocate(XMLSize_t size) override
    {
        if (size >= largeSize) {
            for (std::atomic<void*>& spare : m_spares) {
                void* block = spare.exchange(nullptr);
                if (block == nullptr) {
                    continue;
                }
                if (sizeOf(block) == size) {
                    return static_cast<char*>(block) + headerSize;
                }
                keep(block);
            }
        }
        void* block = xercesc::XMLPlatformUtils::fgMemoryManager->allocate(size + headerSize);
        *static_cast<XMLSize_t*>(block) = size;
        return static_cast<char*>(block) + headerSize;
    }

    void deallocate(void* pointer) override
    {
        if (pointer != nullptr) {
            keep(static_cast<char*>(pointer) - headerSize);
        }
    }

private:
    static XMLSize_t sizeOf(void* block) { return *static_cast<XMLSize_t*>(block); }

    // A large block goes into a free place, or else takes the place of a kept one (each place in turn), which
    // goes back to the library: a buffer that grows gives back blocks of sizes asked for once only, and these
    // must not crowd out the reader that each entity reference of a document asks for anew.
    void keep(void* block)
    {
        if (sizeOf(block) >= largeSize) {
            for (std::atomic<void*>& spare : m_spares) {
                void* empty = nullptr;
                if (spare.compare_exchange_strong(empty, block)) {
                    return;
                }
            }
            const size_t displaced = m_nextEvicted.fetch_add(1) % std::size(m_spares);
            block = m_spares[displaced].exchange(block);
            if (block == nullptr) {
                return;
            }
        }
        xercesc::XMLPlatformUtils::fgMemoryManager->deallocate(block);
    }

    // Keeps what follows as aligned as the library's own memory is.
    static constexpr size_t headerSize = alignof(std::max_align_t);
    // A document's blocks start at 16 KiB; smaller requests are many and come and go during the parse.
    static constexpr XMLSize_t largeSize = 8 * 1024;

    std::atomic<void*> m_spares[4] = {};
    std::atomic<size_t> m_nextEvicted{0};
};

using SchemaKey = std::pair<Base::String, Base::String>;

// More schemas than a thread meets in a run (one per document kind and schema folder); past it, the thread
// starts over rather than keep what it may never use again.
constexpr size_t maximumSchemasPerThread = 64;

// The parses add each namespace name that a document uses, and the schema does not, to the compile's name
// pool for good; past this many, the compile is made anew rather than grow with every odd document.
constexpr unsigned int maximumAddedNames = 256;

// The schema compile lock: one compile at a time in the process. The schema compiler of the XML library fills
// tables of its own on first use without a guard (the white-space rules of attribute values, which node may
// hold which), publishing them before they are complete; a compile running beside the first one could read
// them half filled. After the first compile they only are read. Compiles are rare (one per thread and kind),
// so they may as well wait for each other. Under it only the XML library, the schema files and the platform
// lock (XmlPlatform::keepForProcess) are used.
Base::StdMutex& compileMutex()
{
    static Base::StdMutex* mutex = new Base::StdMutex;
    return *mutex;
}

// The calling thread's compiles. Released when the thread ends; the XML library is still initialised then
// (see XmlPlatform::keepForProcess).
std::map<SchemaKey, std::shared_ptr<const CompiledSchema>>& getThreadCache()
{
    thread_local std::map<SchemaKey, std::shared_ptr<const CompiledSchema>> cache;
    return cache;
}

}  // namespace

CompiledSchema::CompiledSchema() = default;

CompiledSchema::~CompiledSchema() = default;

std::shared_ptr<const CompiledSchema> CompiledSchema::findForThisThread(const Base::String& schemaPath,
                                                                        const Base::String& schemaDirectory)
{
    auto& cache = getThreadCache();
    // By the folder as the parse would resolve it: a relative one names another folder once the current
    // folder changes.
    const SchemaEntityResolver folder(schemaDirectory);
    SchemaKey key(schemaPath, folder.getFolder());
    const auto entry = cache.find(key);
    if (entry != cache.end()) {
        if (entry->second->isCurrent() &&
            entry->second->m_pool->getURIStringPool()->getStringCount() <=
                entry->second->m_namesWhenCompiled + maximumAddedNames) {
            return entry->second;
        }
        cache.erase(entry);
    }
    std::shared_ptr<const CompiledSchema> compiled = compile(schemaPath, folder);
    if (compiled) {
        if (cache.size() >= maximumSchemasPerThread) {
            cache.clear();
        }
        cache.emplace(std::move(key), compiled);
    }
    return compiled;
}

namespace {

std::atomic<size_t> schemaCompileCount{0};

}  // namespace

size_t CompiledSchema::getCompileCount()
{
    return schemaCompileCount.load();
}

std::shared_ptr<const CompiledSchema> CompiledSchema::compile(const Base::String& schemaPath,
                                                              const SchemaEntityResolver& folder)
{
    const Base::String path = folder.findSchemaPath(schemaPath);
    if (path.empty()) {
        return nullptr;
    }
    ++schemaCompileCount;
    const Base::StdLock lock(compileMutex());
    XmlPlatform::keepForProcess();
    auto compiled = std::make_shared<CompiledSchema>();
    auto pool = std::make_unique<xercesc::XMLGrammarPoolImpl>(xercesc::XMLPlatformUtils::fgMemoryManager);
    try {
        RecordingResolver resolver(folder, compiled->m_sources);
        const std::unique_ptr<xercesc::InputSource> source(resolver.read(path));
        RefusingErrorHandler errors;
        // Set as the document parse sets its parser, so that the schema is judged as strictly as there.
        xercesc::XercesDOMParser loader(nullptr, xercesc::XMLPlatformUtils::fgMemoryManager, pool.get());
        loader.setValidationScheme(xercesc::XercesDOMParser::Val_Always);
        loader.setDoNamespaces(true);
        loader.setDoSchema(true);
        loader.setValidationSchemaFullChecking(true);
        loader.setErrorHandler(&errors);
        loader.setXMLEntityResolver(&resolver);
        loader.setDisableDefaultEntityResolution(true);
        if (loader.loadGrammar(*source, xercesc::Grammar::SchemaGrammarType, true) == nullptr) {
            return nullptr;
        }
    } catch (...) {
        // Whatever it was, the document parse meets it again and reports it as it always did.
        return nullptr;
    }
    // Locked before any document parser is made with it (a parser takes the pool's string pool when made), so
    // that no parse adds to it: a document that names a schema of its own keeps that grammar to itself.
    pool->lockPool();
    compiled->m_namesWhenCompiled = pool->getURIStringPool()->getStringCount();
    compiled->m_pool = std::move(pool);
    compiled->m_parserMemory = std::make_unique<ParserMemory>();
    return compiled;
}

std::unique_ptr<xercesc::XercesDOMParser> CompiledSchema::takeParser() const
{
    return std::move(m_idleParser);
}

void CompiledSchema::keepParser(std::unique_ptr<xercesc::XercesDOMParser> parser) const
{
    m_idleParser = std::move(parser);
}

bool CompiledSchema::isCurrent() const
{
    // Asked before every document: the thread reads the files into one text of its own each time.
    thread_local std::string bytes;
    for (const auto& source : m_sources) {
        if (!readWholeFile(source.first, bytes, false) || bytes != source.second) {
            return false;
        }
    }
    return true;
}

}  // namespace Store

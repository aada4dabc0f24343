#include "Store/Markup/Schemas/CompiledSchema.h"

#include "Base/Threads/ThreadSafety.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Schemas/SchemaEntityResolver.h"

#include <xercesc/framework/XMLGrammarPoolImpl.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>
#include <xercesc/validators/common/Grammar.hpp>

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
        if (resource == nullptr) {
            return nullptr;
        }
        switch (resource->getResourceIdentifierType()) {
        case xercesc::XMLResourceIdentifier::SchemaGrammar:
        case xercesc::XMLResourceIdentifier::SchemaImport:
        case xercesc::XMLResourceIdentifier::SchemaInclude:
        case xercesc::XMLResourceIdentifier::SchemaRedefine: break;
        default: return nullptr;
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

using SchemaKey = std::pair<Base::String, Base::String>;

struct SchemaCache {
    Base::StdMutex mutex;
    std::map<SchemaKey, std::shared_ptr<const CompiledSchema>> schemas KESTRELLE_GUARDED_BY(mutex);
};

// Never destroyed: the compiled schemas live as long as the process (see XmlPlatform::keepForProcess).
SchemaCache& getCache()
{
    static SchemaCache* cache = new SchemaCache;
    return *cache;
}

}  // namespace

CompiledSchema::CompiledSchema() = default;

CompiledSchema::~CompiledSchema() = default;

std::shared_ptr<const CompiledSchema> CompiledSchema::find(const Base::String& schemaPath,
                                                           const Base::String& schemaDirectory)
{
    SchemaCache& cache = getCache();
    const SchemaKey key(schemaPath, schemaDirectory);
    std::shared_ptr<const CompiledSchema> found;
    {
        Base::StdLock lock(cache.mutex);
        const auto entry = cache.schemas.find(key);
        if (entry != cache.schemas.end()) {
            found = entry->second;
        }
    }
    // Read outside the lock: parses on other threads need not wait for these reads.
    if (found && found->isCurrent()) {
        return found;
    }
    Base::StdLock lock(cache.mutex);
    const auto entry = cache.schemas.find(key);
    if (entry != cache.schemas.end() && entry->second != found && entry->second->isCurrent()) {
        // Compiled by another thread meanwhile.
        return entry->second;
    }
    std::shared_ptr<const CompiledSchema> compiled = compile(schemaPath, schemaDirectory);
    if (compiled) {
        cache.schemas[key] = compiled;
    } else {
        cache.schemas.erase(key);
    }
    return compiled;
}

std::shared_ptr<const CompiledSchema> CompiledSchema::compile(const Base::String& schemaPath,
                                                              const Base::String& schemaDirectory)
{
    const SchemaEntityResolver folder(schemaDirectory);
    const Base::String path = folder.findSchemaPath(schemaPath);
    if (path.empty()) {
        return nullptr;
    }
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
    pool->lockPool();
    compiled->m_pool = std::move(pool);
    return compiled;
}

bool CompiledSchema::isCurrent() const
{
    std::string bytes;
    for (const auto& source : m_sources) {
        if (!readWholeFile(source.first, bytes, false) || bytes != source.second) {
            return false;
        }
    }
    return true;
}

}  // namespace Store

// A schema is compiled once per thread and used again: every read of a document, the first or a later one, on
// one thread or on several at once, accepts or refuses it with the same texts as a schema compiled for it
// alone, and against the schema of its own kind; a schema file that changes is compiled again.
#include "Store/Markup/Schemas/CompiledSchema.h"
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Core/XmlPlatform.h"
#include "Store/Markup/Core/XmlText.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"
#include "Store/Markup/Schemas/SchemaStore.h"
#include "Store/Markup/Schemas/XmlDocumentParser.h"

#include "Support/RecordingSetter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOMElement.hpp>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace CompiledSchemaTests {

using Base::String;

const std::string xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string namespaceAttribute = " xmlns=\"urn:kestrelle:experiment-documents\"";

std::string parameterDocument(const std::string& instanceAttributes, const std::string& groupContent)
{
    return xmlHeader + "<ExperimentElementParameters" + namespaceAttribute + ">\n" +
        "<ExperimentElementInstance name=\"A\" elementType=\"T\"" + instanceAttributes + "><Group name=\"G\">" +
        groupContent + "</Group></ExperimentElementInstance>\n</ExperimentElementParameters>\n";
}

std::string groupDocument(const std::string& content)
{
    return xmlHeader + "<Group" + namespaceAttribute + " name=\"G\">\n" + content + "\n</Group>\n";
}

// The two kinds share the documents' namespace but not their schema: a parameter document holds instances of
// groups, a group document one group.
enum class Kind { Parameters, Group };

// What reading the file as a document of the kind ends with: "calls:" and the setter's calls, or the kind of
// exception and its message with the file's path written as "<file>".
std::string outcome(Kind kind, const std::string& path)
{
    RecordingSetter setter;
    std::string text;
    try {
        if (kind == Kind::Parameters) {
            Store::XmlExperimentElementParameterReader(String(path, false), &setter).read();
        } else {
            Store::XmlExperimentElementParameterGroupReader(String(path, false), &setter).read(L"I", L"T", L"");
        }
        text = "calls:";
        for (const std::string& call : setter.calls) {
            text += " " + call;
        }
        return text;
    } catch (const Store::XmlReadException& e) {
        text = "XmlReadException: " + String(e.getMessage()).getString(false);
    } catch (const Store::StoreException& e) {
        text = "StoreException: " + String(e.getMessage()).getString(false);
    } catch (const Base::Exception& e) {
        text = "Exception: " + String(e.getMessage()).getString(false);
    }
    for (size_t at = text.find(path); at != std::string::npos; at = text.find(path)) {
        text.replace(at, path.size(), "<file>");
    }
    return text;
}

// Valid documents and documents that the schema or the parser refuses, with the texts that reading them has
// always given. The refusals by a pattern facet are among them: the character tables of a pattern are built on
// its first match.
struct Case {
    const char* name;
    Kind kind;
    std::string content;
    const char* expected;
};

std::vector<Case> makeCases()
{
    const std::string parameter = "<Parameter name=\"p\"><Cardinal>7</Cardinal></Parameter>";
    return {
        {"valid.expp", Kind::Parameters, parameterDocument("", parameter),
         "calls: setGroup(G) setParameter(A,T,,p,1,Integer 7,false,false)"},
        {"catalogue.expp", Kind::Parameters,
         parameterDocument(" catalogue=\"C\"", "<Parameter name=\"q\"><Double>0.5</Double></Parameter>"),
         "calls: setGroup(G) setParameter(A,T,C,q,2,Double 0.5,false,false)"},
        {"unknown-element.expp", Kind::Parameters, parameterDocument("", "<Anything/>"),
         "XmlReadException: XML file <file>, line 3, column 80: no declaration found for element 'Anything'"},
        {"out-of-range.expp", Kind::Parameters,
         parameterDocument("", "<Parameter name=\"p\"><Cardinal>2147483648</Cardinal></Parameter>"),
         "XmlReadException: XML file <file>, line 3, column 120: value '2147483648' must be less than or equal to "
         "maxInclusive facet value '2147483647'"},
        {"missing-attribute.expp", Kind::Parameters,
         xmlHeader + "<ExperimentElementParameters" + namespaceAttribute +
             "><ExperimentElementInstance name=\"A\"><Group name=\"G\"/></ExperimentElementInstance>"
             "</ExperimentElementParameters>",
         "XmlReadException: XML file <file>, line 2, column 109: missing required attribute 'elementType'"},
        {"not-well-formed.expp", Kind::Parameters, parameterDocument("", "<Parameter name=\"p\">"),
         "XmlReadException: XML file <file>, line 3, column 91: expected end of tag 'Parameter'"},
        {"pattern.expp", Kind::Parameters,
         xmlHeader + "<ExperimentElementParameters" + namespaceAttribute +
             "><ExperimentElementInstance name=\"A\" elementType=\"T T\"><Group name=\"G\"/>"
             "</ExperimentElementInstance></ExperimentElementParameters>",
         "XmlReadException: XML file <file>, line 2, column 127: value 'T T' does not match regular expression facet "
         "'[0-9a-z_A-Z\\-\\.]{1,100}'"},
        {"union.expp", Kind::Parameters, parameterDocument(" catalogue=\"C D\"", parameter),
         "XmlReadException: XML file <file>, line 3, column 69: value 'C D' does not match any member types of the "
         "union"},
        // The parameter schema includes the group schema: a group document passes it, and the reader finds no
        // instance in it.
        {"group-as-parameters.expp", Kind::Parameters, groupDocument(parameter),
         "calls: setGroup(G) setParameter(,,,p,1,Integer 7,false,false)"},
        {"valid-group.xml", Kind::Group, groupDocument(parameter),
         "calls: setGroup(G) setParameter(I,T,,p,1,Integer 7,false,false)"},
        {"parameters-as-group.xml", Kind::Group, parameterDocument("", parameter),
         "XmlReadException: XML file <file>, line 2, column 73: no declaration found for element "
         "'ExperimentElementParameters'"},
        {"pattern-group.xml", Kind::Group, groupDocument("<Parameter name=\"p-1\"><Cardinal>7</Cardinal></Parameter>"),

         "XmlReadException: XML file <file>, line 3, column 23: value 'p-1' does not match regular expression facet "
         "'[0-9a-z_A-Z]{1,100}'"},
        {"out-of-range-group.xml", Kind::Group,
         groupDocument("<Parameter name=\"p\"><Cardinal>-2147483649</Cardinal></Parameter>"),
         "XmlReadException: XML file <file>, line 3, column 53: value '-2147483649' must be greater than or equal to "
         "minInclusive facet value '-2147483648'"},
    };
}

std::string writeCase(const TemporaryFolder& folder, const Case& c)
{
    const std::string path = folder.file(c.name);
    writeTextFile(path, c.content);
    return path;
}

std::string readTextFile(const std::string& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// Each case read three times, the cases one after the other, so that a refused document follows a valid one
// and a document of one kind one of the other.
TEST(CompiledSchemaTest, EveryReadGivesTheSameOutcome)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(outcome(c.kind, writeCase(folder, c)), c.expected) << c.name << ", round " << round;
        }
    }
}

// The thread's parser serves its next document too: a read that ended half-way, deep down in the document or
// at a broken tag, leaves nothing behind that changes how the next document is read.
TEST(CompiledSchemaTest, AReadThatEndedHalfWayLeavesNothingToTheNext)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    std::string deep;
    for (int level = 0; level < 300; ++level) {
        deep += "<Group name=\"g\">";
    }
    const std::string tooDeep = folder.file("deep.expp");
    writeTextFile(tooDeep, parameterDocument("", deep));
    const std::string broken = folder.file("broken.expp");
    writeTextFile(broken, parameterDocument("", "<Parameter name=\"p\"><Cardinal>7</Cardinal></Para"));
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(outcome(Kind::Parameters, tooDeep).find("elements are nested deeper than 256 levels"),
                  std::string::npos);
        for (const Case& c : cases) {
            EXPECT_EQ(outcome(c.kind, writeCase(folder, c)), c.expected) << c.name << " after a deep one";
        }
        EXPECT_EQ(outcome(Kind::Parameters, broken).rfind("XmlReadException: XML file <file>", 0), 0u);
        for (const Case& c : cases) {
            EXPECT_EQ(outcome(c.kind, writeCase(folder, c)), c.expected) << c.name << " after a broken one";
        }
    }
}

// Threads started together read the cases, each in an order of its own, in several generations. Before each
// generation the schema file that every kind includes gains a comment, so that each generation compiles anew
// while the other threads read. (Whether two threads could meet in one compile is left to
// EachThreadCompilesItsOwn: the library's race there is a few instructions wide and seldom hit.)
TEST(CompiledSchemaTest, ThreadsReadingAtOnceGetTheSameOutcomes)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        paths.push_back(writeCase(folder, c));
    }
    Store::SchemaStore store;
    const std::string commonTypes = (store.getDirectory() + L"VaDU-CommonTypes.xsd").getString(false);
    const std::string commonText = readTextFile(commonTypes);

    constexpr int generations = 6;
    constexpr int threadCount = 4;
    constexpr int rounds = 3;
    for (int generation = 0; generation < generations; ++generation) {
        writeTextFile(commonTypes, commonText + "<!-- generation " + std::to_string(generation) + " -->\n");
        std::vector<std::vector<std::string>> outcomes(threadCount);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int index = 0; index < threadCount; ++index) {
            threads.emplace_back([&, index] {
                // Start together, so that the reads overlap.
                ++ready;
                while (ready.load() < threadCount) {
                    std::this_thread::yield();
                }
                for (int round = 0; round < rounds; ++round) {
                    for (size_t c = 0; c < paths.size(); ++c) {
                        const size_t which = (c * (static_cast<size_t>(index) % 2 == 0 ? 1 : paths.size() - 1) +
                                              static_cast<size_t>(index)) %
                            paths.size();
                        outcomes[index].push_back(std::string(cases[which].name) + ": " +
                                                  outcome(cases[which].kind, paths[which]));
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        for (int index = 0; index < threadCount; ++index) {
            ASSERT_EQ(outcomes[index].size(), rounds * cases.size());
            size_t at = 0;
            for (int round = 0; round < rounds; ++round) {
                for (size_t c = 0; c < cases.size(); ++c) {
                    const size_t which = (c * (static_cast<size_t>(index) % 2 == 0 ? 1 : cases.size() - 1) +
                                          static_cast<size_t>(index)) %
                        cases.size();
                    EXPECT_EQ(outcomes[index][at++], std::string(cases[which].name) + ": " + cases[which].expected)
                        << "generation " << generation << ", thread " << index << ", round " << round;
                }
            }
        }
    }
    writeTextFile(commonTypes, commonText);
}

// The compiled grammars of the XML library are not safe for parses on two threads at once, so no compile may
// reach a second thread: each thread finds its own, and the same one again while the files are unchanged.
TEST(CompiledSchemaTest, EachThreadCompilesItsOwn)
{
    const Store::XmlPlatform platform;
    const Store::SchemaStore store;
    const String path = store.getExperimentElementParameterSchemaPath();
    const auto mine = Store::CompiledSchema::findForThisThread(path, store.getDirectory());
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(Store::CompiledSchema::findForThisThread(path, store.getDirectory()), mine);

    std::shared_ptr<const Store::CompiledSchema> others[2];
    std::thread([&] {
        others[0] = Store::CompiledSchema::findForThisThread(path, store.getDirectory());
        others[1] = Store::CompiledSchema::findForThisThread(path, store.getDirectory());
    }).join();
    ASSERT_NE(others[0], nullptr);
    EXPECT_NE(others[0], mine);
    EXPECT_EQ(others[1], others[0]);
    // Another kind's schema is another compile.
    EXPECT_NE(Store::CompiledSchema::findForThisThread(store.getExperimentElementParameterGroupSchemaPath(),
                                                       store.getDirectory()),
              mine);
}

// Namespace names that documents declare stay in the compile's name pool: a thread that meets many keeps a
// compile of bounded size, made anew once they are too many, and reads the documents as before.
TEST(CompiledSchemaTest, ACompileDoesNotGrowWithEveryNamespaceDeclared)
{
    const Store::XmlPlatform platform;
    TemporaryFolder folder;
    const Store::SchemaStore store;
    const String path = store.getExperimentElementParameterSchemaPath();
    const auto declaring = [&](int first, int count) {
        std::string declarations;
        for (int index = first; index < first + count; ++index) {
            declarations += " xmlns:p" + std::to_string(index) + "=\"urn:other:" + std::to_string(index) + "\"";
        }
        const std::string file = folder.file("declaring.expp");
        writeTextFile(file,
                      xmlHeader + "<ExperimentElementParameters" + namespaceAttribute + declarations +
                          "><ExperimentElementInstance name=\"A\" elementType=\"T\"><Group name=\"G\">"
                          "<Parameter name=\"p\"><Cardinal>7</Cardinal></Parameter></Group>"
                          "</ExperimentElementInstance></ExperimentElementParameters>\n");
        return outcome(Kind::Parameters, file);
    };
    const std::string read = "calls: setGroup(G) setParameter(A,T,,p,1,Integer 7,false,false)";
    const auto first = Store::CompiledSchema::findForThisThread(path, store.getDirectory());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(declaring(0, 10), read);
    EXPECT_EQ(Store::CompiledSchema::findForThisThread(path, store.getDirectory()), first);
    EXPECT_EQ(declaring(10, 300), read);
    const auto next = Store::CompiledSchema::findForThisThread(path, store.getDirectory());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, first);
    EXPECT_EQ(declaring(0, 10), read);
    EXPECT_EQ(Store::CompiledSchema::findForThisThread(path, store.getDirectory()), next);
}

// The first case's file and what parsing it takes, for the tests that hand parsed documents between threads.
struct FirstCaseParse {
    const Store::XmlPlatform platform;
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    const std::string path = writeCase(folder, cases[0]);
    const Store::SchemaStore store;
    const Store::XmlReaderTexts texts{L"TEST: ", L"File not found: ", true};

    std::unique_ptr<Store::XmlParsedDocument> parse() const
    {
        return Store::parseXmlDocument(String(path, false), store.getExperimentElementParameterSchemaPath(),
                                       store.getDirectory(), texts);
    }
};

// A parsed document keeps the compile its parser used: it may outlive the thread that parsed it, which then
// no longer holds that compile.
TEST(CompiledSchemaTest, ADocumentOutlivesTheThreadThatParsedIt)
{
    const FirstCaseParse first;
    std::unique_ptr<Store::XmlParsedDocument> document;
    std::thread([&] { document = first.parse(); }).join();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(document->getRootElement(), nullptr);
    EXPECT_EQ(Store::fromXmlText(document->getRootElement()->getLocalName()).getString(false),
              "ExperimentElementParameters");
    document.reset();
    EXPECT_EQ(outcome(first.cases[0].kind, first.path), first.cases[0].expected);
}

// The documents of a thread's parser may end on another thread while the parser goes on with the next ones: the
// memory they give back and the memory the next parses take do not get in each other's way.
TEST(CompiledSchemaTest, DocumentsEndOnAnotherThreadWhileTheirParserGoesOn)
{
    const FirstCaseParse first;
    constexpr int documentCount = 40;
    std::mutex mutex;
    std::condition_variable handedOver;
    std::vector<std::unique_ptr<Store::XmlParsedDocument>> queue;
    bool done = false;
    std::thread parser([&] {
        for (int index = 0; index < documentCount; ++index) {
            auto document = first.parse();
            const std::lock_guard<std::mutex> lock(mutex);
            queue.push_back(std::move(document));
            handedOver.notify_one();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        done = true;
        handedOver.notify_one();
    });
    int ended = 0;
    int named = 0;
    for (;;) {
        std::unique_ptr<Store::XmlParsedDocument> document;
        {
            std::unique_lock<std::mutex> lock(mutex);
            handedOver.wait(lock, [&] { return done || !queue.empty(); });
            if (queue.empty()) {
                break;
            }
            document = std::move(queue.front());
            queue.erase(queue.begin());
        }
        if (document != nullptr && document->getRootElement() != nullptr &&
            Store::fromXmlText(document->getRootElement()->getLocalName()).getString(false) ==
                "ExperimentElementParameters") {
            ++named;
        }
        document.reset();
        ++ended;
    }
    parser.join();
    EXPECT_EQ(ended, documentCount);
    EXPECT_EQ(named, documentCount);
    EXPECT_EQ(outcome(first.cases[0].kind, first.path), first.cases[0].expected);
}

// A schema file that changes after it was compiled is compiled again: the next read judges by the new text,
// and by the old one again once it is back.
TEST(CompiledSchemaTest, AChangedSchemaFileIsCompiledAgain)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    const std::string valid = writeCase(folder, cases[0]);
    EXPECT_EQ(outcome(Kind::Parameters, valid), cases[0].expected);

    Store::SchemaStore store;
    const String schema = store.getDirectory() + L"VaDU-Parameters.xsd";
    std::string stricter = readTextFile(schema.getString(false));
    const std::string optional = "name=\"catalogue\" type=\"optionalIdentifier\"";
    const size_t at = stricter.find(optional);
    ASSERT_NE(at, std::string::npos);
    stricter.insert(at + optional.size(), " use=\"required\"");
    writeTextFile(schema.getString(false), stricter);
    EXPECT_EQ(outcome(Kind::Parameters, valid),
              "XmlReadException: XML file <file>, line 3, column 53: missing required attribute 'catalogue'");
    EXPECT_EQ(outcome(Kind::Parameters, writeCase(folder, cases[1])), cases[1].expected);

    store.writeSchema(schema, Store::ExperimentElementParameterSchemaId);
    EXPECT_EQ(outcome(Kind::Parameters, valid), cases[0].expected);
}

}  // namespace CompiledSchemaTests

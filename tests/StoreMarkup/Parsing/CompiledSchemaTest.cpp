// A schema is compiled once per process and used again: every read of a document, the first or a later
// one, on one thread or on several at once, accepts or refuses it with the same texts; a schema file
// that changes is compiled again.
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"
#include "Store/Markup/Schemas/SchemaStore.h"

#include "Support/RecordingSetter.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Base::String;

const std::string xmlHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

std::string document(const std::string& instanceAttributes, const std::string& groupContent)
{
    return xmlHeader + "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\">\n" +
        "<ExperimentElementInstance name=\"A\" elementType=\"T\"" + instanceAttributes + "><Group name=\"G\">" +
        groupContent + "</Group></ExperimentElementInstance>\n</ExperimentElementParameters>\n";
}

// What reading the file ends with: "calls:" and the setter's calls, or the kind of exception and its message
// with the file's path written as "<file>".
std::string outcome(const std::string& path)
{
    RecordingSetter setter;
    std::string text;
    try {
        Store::XmlExperimentElementParameterReader(String(path, false), &setter).read();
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

// Valid documents and documents that the schema or the parser refuses, with the texts that reading them
// has always given.
struct Case {
    const char* name;
    std::string content;
    const char* expected;
};

std::vector<Case> makeCases()
{
    return {
        {"valid.expp", document("", "<Parameter name=\"p\"><Cardinal>7</Cardinal></Parameter>"),
         "calls: setGroup(G) setParameter(A,T,,p,1,Integer 7,false,false)"},
        {"catalogue.expp", document(" catalogue=\"C\"", "<Parameter name=\"q\"><Double>0.5</Double></Parameter>"),
         "calls: setGroup(G) setParameter(A,T,C,q,2,Double 0.5,false,false)"},
        {"unknown-element.expp", document("", "<Anything/>"),
         "XmlReadException: XML file <file>, line 3, column 80: no declaration found for element 'Anything'"},
        {"out-of-range.expp", document("", "<Parameter name=\"p\"><Cardinal>2147483648</Cardinal></Parameter>"),
         "XmlReadException: XML file <file>, line 3, column 120: value '2147483648' must be less than or equal to "
         "maxInclusive facet value '2147483647'"},
        {"missing-attribute.expp",
         xmlHeader +
             "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\">"
             "<ExperimentElementInstance name=\"A\"><Group name=\"G\"/></ExperimentElementInstance>"
             "</ExperimentElementParameters>",
         "XmlReadException: XML file <file>, line 2, column 109: missing required attribute 'elementType'"},
        {"not-well-formed.expp", document("", "<Parameter name=\"p\">"),
         "XmlReadException: XML file <file>, line 3, column 91: expected end of tag 'Parameter'"},
    };
}

std::string writeCase(const TemporaryFolder& folder, const Case& c)
{
    const std::string path = folder.file(c.name);
    writeTextFile(path, c.content);
    return path;
}

// Each case read three times, the cases one after the other, so that a refused document follows a valid
// one and the other way round.
TEST(CompiledSchemaTest, EveryReadGivesTheSameOutcome)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    for (int round = 0; round < 3; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(outcome(writeCase(folder, c)), c.expected) << c.name << ", round " << round;
        }
    }
}

TEST(CompiledSchemaTest, ThreadsReadingAtOnceGetTheSameOutcomes)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    std::vector<std::string> paths;
    for (const Case& c : cases) {
        paths.push_back(writeCase(folder, c));
    }
    constexpr int threadCount = 4;
    constexpr int rounds = 10;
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
                    // Each thread in its own order of the cases.
                    const size_t which = (c + static_cast<size_t>(index)) % paths.size();
                    outcomes[index].push_back(std::string(cases[which].name) + ": " + outcome(paths[which]));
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
                const Case& expected = cases[(c + static_cast<size_t>(index)) % cases.size()];
                EXPECT_EQ(outcomes[index][at++], std::string(expected.name) + ": " + expected.expected)
                    << "thread " << index << ", round " << round;
            }
        }
    }
}

// A schema file that changes after it was compiled is compiled again: the next read judges by the new text,
// and by the old one again once it is back.
TEST(CompiledSchemaTest, AChangedSchemaFileIsCompiledAgain)
{
    TemporaryFolder folder;
    const std::vector<Case> cases = makeCases();
    const std::string valid = writeCase(folder, cases[0]);
    EXPECT_EQ(outcome(valid), cases[0].expected);

    Store::SchemaStore store;
    const String schema = store.getDirectory() + L"VaDU-Parameters.xsd";
    std::ostringstream text;
    text << std::ifstream(schema.getString(false)).rdbuf();
    std::string stricter = text.str();
    const std::string optional = "name=\"catalogue\" type=\"optionalIdentifier\"";
    const size_t at = stricter.find(optional);
    ASSERT_NE(at, std::string::npos);
    stricter.insert(at + optional.size(), " use=\"required\"");
    writeTextFile(schema.getString(false), stricter);
    EXPECT_EQ(outcome(valid),
              "XmlReadException: XML file <file>, line 3, column 53: missing required attribute 'catalogue'");
    EXPECT_EQ(outcome(writeCase(folder, cases[1])), cases[1].expected);

    store.writeSchema(schema, Store::ExperimentElementParameterSchemaId);
    EXPECT_EQ(outcome(valid), cases[0].expected);
}

}  // namespace

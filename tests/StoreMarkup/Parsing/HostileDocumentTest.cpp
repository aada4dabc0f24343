// Documents are outside input: whatever a file holds, reading it ends with an exception that names it, or
// reads what a valid document says; nothing outside the schema folder is loaded.
#include "Store/Markup/Core/StoreException.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterGroupReader.h"
#include "Store/Markup/Parameters/XmlExperimentElementParameterReader.h"

#include "Support/RecordingSetter.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestData.h"
#include "Support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <clocale>

namespace {

using Base::String;

const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string rootStart = "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\">";
const std::string rootEnd = "</ExperimentElementParameters>";

// The content is pasted in as it stands, without escaping, so a caller can pass entity references
// or tags that are never closed. The elements carry no prefix and take their namespace from the
// default one that rootStart declares.
std::string instance(const std::string& groupContent)
{
    return "<ExperimentElementInstance name=\"A\" elementType=\"T\"><Group name=\"G\">" + groupContent +
        "</Group></ExperimentElementInstance>";
}

std::string document(const std::string& groupContent)
{
    return header + rootStart + instance(groupContent) + rootEnd;
}

// What reading the file ends with: "calls:" and the setter's calls, or the kind of exception and its message.
std::string outcome(const std::string& path, RecordingSetter& setter)
{
    // The first handler that matches wins, so the narrow kinds have to stand before the general
    // one for the prefix to tell them apart. Unlike the calls, the path stays in the message as it
    // is, because the tests check that the file is named. An exception outside these kinds leaves
    // the function and fails the test.
    try {
        Store::XmlExperimentElementParameterReader(String(path, false), &setter).read();
    } catch (const Store::XmlReadException& e) {
        return "XmlReadException: " + String(e.getMessage()).getString(false);
    } catch (const Store::StoreException& e) {
        return "StoreException: " + String(e.getMessage()).getString(false);
    } catch (const Base::Exception& e) {
        return "Exception: " + String(e.getMessage()).getString(false);
    }
    // Reached only when the read returned normally. Calls made before an exception are not part of
    // the text, which is why the tests also look at the setter itself. Nothing here clears the
    // setter, so one passed in twice would report the calls of both reads.
    std::string calls = "calls:";
    for (const std::string& call : setter.calls) {
        calls += " " + call;
    }
    return calls;
}

TEST(HostileDocumentTest, BrokenFilesEndWithAnExceptionNamingThem)
{
    TemporaryFolder folder;
    const std::string valid = document("<Parameter name=\"p\"><Cardinal>1</Cardinal></Parameter>");
    // The last member is the text expected right before the path; an empty one accepts any of the
    // three exception kinds as long as the message has the path in it. The binary case gives its
    // length of 8 because its first byte is zero, which would otherwise end the string at once.
    const struct {
        const char* name;
        std::string content;
        const char* kind;
    } cases[] = {
        {"empty.expp", "", "XmlReadException: XML file "},
        {"malformed.expp", header + rootStart + "<ExperimentElementInstance name=\"A\"", "XmlReadException: XML file "},
        {"truncated.expp", valid.substr(0, valid.size() / 2), "XmlReadException: XML file "},
        {"binary.expp", std::string("\x00\xff\xfe\x01\x80\x7f\x00\x00", 8) + "\x89PNG", "XmlReadException: XML file "},
        {"text.expp", "just words", "XmlReadException: XML file "},
        {"encoding.expp", "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><a/>", ""},
        {"foreign.expp", header + "<Other xmlns=\"urn:somebody-else\"/>", "XmlReadException: XML file "},
        {"nonamespace.expp", header + "<ExperimentElementParameters/>", "XmlReadException: XML file "},
    };
    for (const auto& c : cases) {
        const std::string path = folder.file(c.name);
        writeTextFile(path, c.content);
        RecordingSetter setter;
        const std::string result = outcome(path, setter);
        if (c.kind[0] != '\0') {
            // Searching backwards from position 0 can match only at the start, so a result of 0
            // means that the text begins with the prefix and the path.
            EXPECT_EQ(result.rfind(c.kind + path, 0), 0u) << c.name << ": " << result;
        } else {
            EXPECT_NE(result.find(path), std::string::npos) << c.name << ": " << result;
            // A path found in the text does not by itself prove a refusal, so a normal return is
            // ruled out separately.
            EXPECT_EQ(result.rfind("calls:", 0), std::string::npos) << c.name << ": " << result;
        }
        // A file refused part of the way through must not have handed anything to the setter
        // before the exception.
        EXPECT_TRUE(setter.calls.empty()) << c.name;
    }
}

TEST(HostileDocumentTest, FoldersAndSpecialFilesAreNotRead)
{
    TemporaryFolder folder;
    RecordingSetter setter;
    const std::string pipe = folder.file("pipe.expp");
    // Opening a pipe that has no writer normally blocks, so a reader that simply opened it would
    // hang this test instead of failing it. The assertion ends the test if the pipe could not be
    // made, since the expectation below would then be about a missing file.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(outcome(folder.path().string(), setter),
              "StoreException: File not found: " + folder.path().string() + " (Is a directory)");
    EXPECT_EQ(outcome(pipe, setter), "StoreException: File not found: " + pipe + " (Invalid argument)");
}

TEST(HostileDocumentTest, AnEntityBombEndsQuickly)
{
    TemporaryFolder folder;
    std::string entities = "<!ENTITY a0 \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">";
    // Each level refers ten times to the one below it: a1 stands for 10 copies of a0, a2 for 100,
    // and a11 for 10 to the power of 11. A document of little more than a dozen declarations would
    // thus fill any memory if it were expanded in full.
    for (int level = 1; level < 12; ++level) {
        std::string expansion;
        for (int i = 0; i < 10; ++i) {
            expansion += "&a" + std::to_string(level - 1) + ";";
        }
        entities += "<!ENTITY a" + std::to_string(level) + " \"" + expansion + "\">";
    }
    const std::string path = folder.file("bomb.expp");
    writeTextFile(path,
                  header + "<!DOCTYPE ExperimentElementParameters [" + entities + "]>\n" + rootStart +
                      instance("<Parameter name=\"p\"><String>&a11;</String></Parameter>") + rootEnd);
    RecordingSetter setter;
    const std::string result = outcome(path, setter);
    EXPECT_EQ(result.rfind("XmlReadException: XML file " + path, 0), 0u) << result;
    // The reason matters as well as the refusal: an error in the declarations would also give an
    // exception that names the file, but would say nothing about the expansion limit.
    EXPECT_NE(result.find("entity expansions"), std::string::npos) << result;
    EXPECT_TRUE(setter.calls.empty());
}

// Each entity reference is read through an input reader of its own, and the replacement text grows its
// buffer several times over: both come from memory that earlier references and documents gave back. The
// document keeps entity references as nodes of their own, so that only the text around them is a value.
TEST(HostileDocumentTest, EntityReferencesBelowTheLimitLeaveTheTextAroundThemInEveryRead)
{
    TemporaryFolder folder;
    const std::string path = folder.file("entities.expp");
    // Entity a has 10 characters, b 100, c 1000 and d 10000. One reference to d leads to 1 + 10 +
    // 100 + 1000 = 1111 references, so the two in the text make 2222. The parameter q after them
    // shows that plain text is still read correctly once the expansions are over.
    writeTextFile(path,
                  header +
                      "<!DOCTYPE ExperimentElementParameters [<!ENTITY a \"0123456789\">"
                      "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                      "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>\n" +
                      rootStart +
                      instance("<Parameter name=\"p\"><String>before&d;after&d;</String></Parameter>"
                               "<Parameter name=\"q\"><String>next</String></Parameter>") +
                      rootEnd);
    // The first read has no earlier one of this file to take memory from; the second and third do.
    // A new setter for each read keeps the expected text down to the calls of that read.
    for (int read = 0; read < 3; ++read) {
        RecordingSetter setter;
        EXPECT_EQ(outcome(path, setter),
                  "calls: setGroup(G) setParameter(A,T,,p,5,String beforeafter,false,false) "
                  "setParameter(A,T,,q,5,String next,false,false)")
            << "read " << read;
    }
}

TEST(HostileDocumentTest, ExternalEntitiesAndForeignSchemaLocationsLoadNothing)
{
    TemporaryFolder folder;
    writeTextFile(folder.file("secret.txt"), "secret");
    const std::string entityPath = folder.file("entity.expp");
    writeTextFile(entityPath,
                  header + "<!DOCTYPE ExperimentElementParameters [<!ENTITY e SYSTEM \"" + folder.file("secret.txt") +
                      "\">]>\n" + rootStart + instance("<Parameter name=\"p\"><String>&e;</String></Parameter>") +
                      rootEnd);
    // This setter serves all the reads of the test and is never cleared, so the single check at
    // the end covers every one of them.
    RecordingSetter setter;
    const std::string entity = outcome(entityPath, setter);
    EXPECT_EQ(entity.rfind("XmlReadException: XML file " + entityPath, 0), 0u) << entity;
    EXPECT_EQ(entity.find("secret\""), std::string::npos);

    // A schema that would take anything, named by the document itself, is not used.
    writeTextFile(folder.file("lax.xsd"),
                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                  "targetNamespace=\"urn:kestrelle:experiment-documents\">"
                  "<xs:element name=\"ExperimentElementParameters\"><xs:complexType><xs:sequence>"
                  "<xs:any processContents=\"skip\" minOccurs=\"0\" maxOccurs=\"unbounded\"/>"
                  "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    // A schema location pairs a namespace with a file. The first pair offers the lax schema for
    // the documents' own namespace, the second for one that the document does not use.
    for (const std::string& location :
         {"urn:kestrelle:experiment-documents " + folder.file("lax.xsd"), "urn:other " + folder.file("lax.xsd")}) {
        const std::string path = folder.file("located.expp");
        writeTextFile(path,
                      header +
                          "<ExperimentElementParameters xmlns=\"urn:kestrelle:experiment-documents\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
                          location + "\"><Anything/></ExperimentElementParameters>");
        const std::string result = outcome(path, setter);
        // The lax schema would let the Anything element pass, so a refusal at the line of the root
        // element shows that the store's own schema judged it. The column is left open because it
        // moves with the length of the folder's path.
        EXPECT_EQ(result.rfind("XmlReadException: XML file " + path + ", line 2, column ", 0), 0u) << result;
    }
    EXPECT_TRUE(setter.calls.empty());
}

// The schema refuses what the commands could not take, before any command runs.
TEST(HostileDocumentTest, DeepNestingAndNumbersOutOfRangeAreRefusedByValidation)
{
    TemporaryFolder folder;
    std::string deep;
    // None of these groups is closed. The depth limit has to stop the read long before the end of
    // the file, where the missing end tags would be the error.
    for (int i = 0; i < 100000; ++i) {
        deep += "<Group name=\"g\">";
    }
    // The first two numbers are each one too large for their width: 2147483648 is 2 to the power
    // of 31, and 9223372036854775808 is 2 to the power of 63. XML Schema writes a boolean as true,
    // false, 1 or 0, so neither TRUE nor yes is one.
    const std::string cases[] = {
        document(deep),
        document("<Parameter name=\"p\"><Cardinal>2147483648</Cardinal></Parameter>"),
        document("<Parameter name=\"p\"><MoveVector increment=\"9223372036854775808\" timebase=\"1\"/></Parameter>"),
        document("<Parameter name=\"p\"><TablesetElement><Triplet begin=\"0\" end=\"1\" step=\"99999999999\"/>"
                 "</TablesetElement></Parameter>"),
        document("<Parameter name=\"p\"><Boolean>TRUE</Boolean></Parameter>"),
        document("<Parameter name=\"p\" monitored=\"yes\"/>"),
    };
    int index = 0;
    for (const std::string& content : cases) {
        // The index is raised while the name is built, so the failure messages below print 1 for
        // case0.expp.
        const std::string path = folder.file("case" + std::to_string(index++) + ".expp");
        writeTextFile(path, content);
        RecordingSetter setter;
        const std::string result = outcome(path, setter);
        // The message is cut to 300 characters to keep a failure readable.
        EXPECT_EQ(result.rfind("XmlReadException: XML file " + path, 0), 0u) << index << ": " << result.substr(0, 300);
        EXPECT_TRUE(setter.calls.empty()) << index;
    }
    RecordingSetter setter;
    // The loop accepts any refusal, so the deep document, still in the folder as case0.expp, is
    // read once more to check that the depth was the reason.
    EXPECT_NE(outcome(folder.file("case0.expp"), setter).find("elements are nested deeper than 256 levels"),
              std::string::npos);
}

// A double beyond the range of the type is still an XML Schema double: it rounds to an infinity or zero.
TEST(HostileDocumentTest, DoublesBeyondTheRangeRound)
{
    TemporaryFolder folder;
    const std::string path = folder.file("huge.expp");
    // A double reaches to about 1.8e308 and its smallest positive value is about 4.9e-324. So
    // -1e999999 becomes minus infinity, 1E400 infinity and 1e-400 zero, and none of them is
    // refused.
    writeTextFile(path,
                  document("<Parameter name=\"a\"><Double>-1e999999</Double></Parameter>"
                           "<Parameter name=\"b\"><Pair x=\"1E400\" y=\"1e-400\"/></Parameter>"));
    RecordingSetter setter;
    EXPECT_EQ(outcome(path, setter),
              "calls: setGroup(G) setParameter(A,T,,a,2,Double -inf,false,false) "
              "setParameter(A,T,,b,10,X/Y Pair inf;0,false,false)");
}

TEST(HostileDocumentTest, Utf16DocumentsAndCharactersBeyondThePlaneReadCorrectly)
{
    TemporaryFolder folder;
    // U+1D11E (a clef) beyond the Basic Multilingual Plane, and U+00E9.
    const std::string text =
        document("<Parameter name=\"p\"><String>\xF0\x9D\x84\x9E caf\xC3\xA9</String></Parameter>");
    const std::string utf8Path = folder.file("utf8.expp");
    writeTextFile(utf8Path, text);
    const std::string utf16Path = folder.file("utf16.expp");
    // The same document in UTF-16 with a byte-order mark, its declaration naming that encoding.
    std::wstring wideUtf16Declared = String(text, false);
    // The declaration opens the text, so the first match is the encoding's name there. It has to
    // agree with the bytes written below.
    wideUtf16Declared.replace(wideUtf16Declared.find(L"UTF-8"), 5, L"UTF-16");
    // These two bytes are the mark of little-endian order, so every unit after them is written low
    // byte first.
    std::string bytes = "\xFF\xFE";
    for (const wchar_t ch : wideUtf16Declared) {
        const auto appendUnit = [&](unsigned unit) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        };
        // A character beyond the plane takes two units. For U+1D11E the rest after subtracting
        // 0x10000 is 0xD11E; its upper bits give 0xD800 + 0x34 = 0xD834 and its lower ten 0xDC00 +
        // 0x11E = 0xDD1E. This counts on a wide character holding a whole code point.
        if (static_cast<unsigned>(ch) >= 0x10000) {
            const unsigned code = static_cast<unsigned>(ch) - 0x10000;
            appendUnit(0xD800 + (code >> 10));
            appendUnit(0xDC00 + (code & 0x3FF));
        } else {
            appendUnit(static_cast<unsigned>(ch));
        }
    }
    writeTextFile(utf16Path, bytes);
    for (const std::string& path : {utf8Path, utf16Path}) {
        RecordingSetter setter;
        // Read directly and not through outcome, because the value itself is compared; an
        // exception here fails the test.
        Store::XmlExperimentElementParameterReader(String(path, false), &setter).read();
        // Has to end the test on a mismatch, since the next line takes the first value.
        ASSERT_EQ(setter.values.size(), 1u) << path;
        EXPECT_EQ(setter.values[0]->toString(), std::wstring(L"\U0001D11E caf\u00E9")) << path;
    }
}

// File names go to the system as UTF-8 whatever the locale, and a namespace prefix changes nothing.
TEST(HostileDocumentTest, NamesInAnyLocaleAndPrefixedElements)
{
    TemporaryFolder folder;
    // The literal is split because the b after it is a hexadecimal digit and would be read as part
    // of the escape.
    const std::string path = folder.file("\xC3\x9C"
                                         "bung \xE2\x9C\x93.expp");
    writeTextFile(path,
                  header +
                      "<p:ExperimentElementParameters xmlns:p=\"urn:kestrelle:experiment-documents\">"
                      "<p:ExperimentElementInstance name=\"A\" elementType=\"T\"><p:Group name=\"G\">"
                      "<p:Parameter name=\"x\"><p:Cardinal>9</p:Cardinal></p:Parameter></p:Group>"
                      "</p:ExperimentElementInstance></p:ExperimentElementParameters>");
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied before the locale is switched, since a later setlocale call may overwrite the text
    // that the pointer refers to.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_ALL, "C");
    RecordingSetter setter;
    // An expectation and not an assertion, so that a mismatch still reaches the line that restores
    // the locale, which the whole process shares.
    EXPECT_EQ(outcome(path, setter), "calls: setGroup(G) setParameter(A,T,,x,1,Integer 9,false,false)");
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace

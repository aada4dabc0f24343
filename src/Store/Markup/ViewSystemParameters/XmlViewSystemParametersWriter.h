#ifndef STORE_XMLVIEWSYSTEMPARAMETERSWRITER_H
#define STORE_XMLVIEWSYSTEMPARAMETERSWRITER_H

#include "Base/Core/String.h"

#include <string>
#include <vector>

namespace Base {
class Value;
}

namespace Store {

class Processor;
class View;
class ViewSystem;
class ViewSystemParameter;
class XmlTextCursor;

// Writes the persistent parameter values of a view system's processors as a view-system parameters
// document (".viep"). Views and processors with nothing to store leave no trace; controllers are never
// written.
class XmlViewSystemParametersWriter {
public:
    // A file name without a folder is placed into the folder of the kind "Experiments".
    XmlViewSystemParametersWriter(const Base::String& fileName, ViewSystem* viewSystem);
    ~XmlViewSystemParametersWriter();

    XmlViewSystemParametersWriter(const XmlViewSystemParametersWriter&) = delete;
    XmlViewSystemParametersWriter& operator=(const XmlViewSystemParametersWriter&) = delete;

    // Without a view system nothing is written and no file is touched. The document replaces the file only
    // once it is complete: a parameter of a kind the document cannot hold (StoreException "Unexpected
    // parameter type <kind> - line <n> in <source>"), a file that cannot be written (StoreException) or an
    // exception of the model leaves the file as it was.
    void write();
    const Base::String& getFileName() const { return m_fileName; }

    // What a parameter stores, as the model gave it: name, value and the kind's element.
    struct StoredParameter {
        const Base::String* name;
        const Base::Value* value;
        int piece;
    };

private:
    // One view's processors and what they store, in the model's order; kept from view to view, so that
    // its lists are not made anew for each.
    struct ViewParameters {
        std::vector<Processor*> processors;
        std::vector<const Base::String*> processorNames;
        std::vector<ViewSystemParameter*> list;
        std::vector<ViewSystemParameter*> parameters;
        std::vector<size_t> parameterEnds;
        std::vector<StoredParameter> stored;
        // Where each processor's stored parameters end in `stored`.
        std::vector<size_t> storedEnds;
    };

    void traceStep(const wchar_t* text);
    // The parts of the document are appended to a text; a view with nothing to store writes nothing.
    void writeHeader(std::string& out);
    void writeView(View& view, XmlTextCursor& out, int indentation);
    static void gatherView(View& view, ViewParameters& gathered);
    // The element a stored parameter is written in (0 to 3), -1 for one that is not stored; a kind the
    // document cannot hold throws.
    static int getParameterPiece(ViewSystemParameter& parameter);
    static void writeParameter(const StoredParameter& parameter, XmlTextCursor& out);

    Base::String m_fileName;
    ViewSystem* m_viewSystem;
    ViewParameters m_gathered;
};

}  // namespace Store

#endif

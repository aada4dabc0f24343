// The parameter map: an XML document that the installation ships, read as outside input. Any bytes
// give the parse-error box or a map (empty or not) whose entries all hold references; look-ups on
// it answer without crashing.
//
// Input: the document's bytes.
#include "FuzzSupport.h"

#include "Main/Application/MessageBoxes.h"
#include "Main/Parameters/ParameterMap.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

// Boxes are counted, never shown.
int boxes = 0;
const bool handled = [] {
    Main::setMessageBoxHandler([](Main::MessageBoxKind, const QString&, const QString&) { ++boxes; });
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)handled;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const int before = boxes;
    Main::ParameterMap map;
    map.load(buffer, QStringLiteral("Parameters.xml"));
    check(boxes == before || map.getCount() == 0);
    for (int i = 0; i < map.getCount(); ++i) {
        const Main::ParameterReferenceList* references = map.getReferences(i);
        check(references != nullptr && !references->isEmpty());
        const Main::ParameterReference& first = references->first();
        const QString name = first.second.endsWith(QLatin1String(".*")) ? first.second.chopped(1) + "12" : first.second;
        const int index = map.indexOf(first.first, name);
        check(index >= -1 && index < map.getCount());
        map.findReference(i, first.first, name);
        map.getEntry(i)->getValueList();
    }
    check(map.indexOf(QString(), QString()) >= -1);
    return 0;
}

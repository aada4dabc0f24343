// The old single filter under "FilterPanel/Filter", read as outside input into a filter. Any bytes
// give a filter whose conditions write as a set and read back equal.
//
// Input: the value's bytes.
#include "FuzzSupport.h"

#include "Main/Filters/FilterSet.h"
#include "Main/Filters/FilterXml.h"
#include "Store/Kestrelle/Filters/FilterDescriptor.h"

#include <QBuffer>
#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    Main::FilterSet set(L"old");
    {
        QXmlStreamReader xml(bytes);
        Main::XmlFilter().read(xml, *set.getFilter());
    }
    Main::FilterSetList sets;
    sets.add(set);
    QByteArray written;
    {
        QBuffer device(&written);
        device.open(QIODevice::WriteOnly);
        QXmlStreamWriter xml(&device);
        Main::XmlFilterSets().write(xml, sets);
    }
    Main::FilterSetList read;
    QXmlStreamReader xml(written);
    Main::XmlFilterSets().read(xml, read);
    check(!xml.hasError());
    check(read.size() == 1);
    // Doubles keep six digits, date-time "is" conditions become their day and forbidden characters
    // U+FFFD, so the first pass is compared by its shape; the second pass is stable.
    const Store::FilterDescriptor& first = *read.at(0)->getFilter();
    check(first.getParameterFilterItems().getItemList().size() ==
          set.getFilter()->getParameterFilterItems().getItemList().size());
    check(first.getChannelFilterItems().getItemList().size() ==
          set.getFilter()->getChannelFilterItems().getItemList().size());
    QByteArray again;
    {
        QBuffer device(&again);
        device.open(QIODevice::WriteOnly);
        QXmlStreamWriter writer(&device);
        Main::XmlFilterSets().write(writer, read);
    }
    check(again == written);
    return 0;
}

#ifndef BASE_RECORDTEXT_H
#define BASE_RECORDTEXT_H

// Internal to the base library's values that own a record; not installed with the public
// headers.

#include "Base/Values/Value.h"

namespace Base {

// Sets the record from its text form. Whatever the record refuses surfaces as a
// ValueException with the record's message.
template <class Record> void setRecordByString(Record& record, const String& text)
{
    try {
        record.setByString(text);
    } catch (const ValueException&) {
        throw;
    } catch (const Exception& e) {
        throw ValueException(e.getMessage());
    }
}

}  // namespace Base

#endif
